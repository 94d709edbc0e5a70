// SPDX-License-Identifier: MIT
#pragma once
// Labels of the window size themselves to their text, as the original's auto-sized labels.

#include <QColor>
#include <QString>

class QLabel;

void escreve(QLabel* rotulo, const QString& texto);
// The text in a colour of its own: the status readings are green or red.
void escreve(QLabel* rotulo, const QString& texto, const QColor& cor);
