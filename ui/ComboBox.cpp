// SPDX-License-Identifier: MIT
#include "ui/ComboBox.h"

#include <QLineEdit>

ComboBox::ComboBox(const QStringList& items, QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Pressing Enter must not grow the list with whatever was typed.
    setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would show an item's name while what was typed, already reported
    // by Change, names another; the box must show what its owner was told.
    setCompleter(nullptr);
    addItems(items);
    connect(this, &QComboBox::activated, this, &ComboBox::Change);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::Change);
}

int ComboBox::ItemIndex() const {
    const int current = currentIndex();
    if (current >= 0 && itemText(current) == currentText()) {
        return current;
    }
    return findText(currentText(), Qt::MatchFixedString);
}
