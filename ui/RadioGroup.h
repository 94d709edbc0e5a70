// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned set of exclusive choices, known by the index of the chosen item (-1 when
// none is chosen). Items fill the columns top to bottom, then left to right.
class RadioGroup : public QGroupBox {
  public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const;
    void setItemIndex(int index);

    QList<QRadioButton*> buttons() const;

  private:
    QButtonGroup* group_;
};
