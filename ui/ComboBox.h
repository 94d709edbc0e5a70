// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QStringList>

// An editable drop-down list without completion. Change is raised by the operator alone,
// when an item is chosen or the text is typed, and when the box takes the item its typed
// text names as it loses the focus; selecting an item from code raises nothing.
class ComboBox : public QComboBox {
    Q_OBJECT

  public:
    ComboBox(const QStringList& items, QWidget* parent);

    // The item the text names (ignoring case), or -1 when the typed text names none.
    int ItemIndex() const;

  signals:
    void Change();
};
