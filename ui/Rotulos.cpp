// SPDX-License-Identifier: MIT
#include "ui/Rotulos.h"

#include <QLabel>

// Sets a label's text before fitting its size to it; the coloured form changes the palette, then
// does the same.
void escreve(QLabel* rotulo, const QString& texto) {
    rotulo->setText(texto);
    rotulo->adjustSize();
}

void escreve(QLabel* rotulo, const QString& texto, const QColor& cor) {
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
    escreve(rotulo, texto);
}
