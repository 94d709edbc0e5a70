// SPDX-License-Identifier: MIT
#include "ui/Idioma.h"
#include "ui/Vaskor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Declared first because Qt widgets need it: it exists before janela and is destroyed after
    // it.
    QApplication aplicacao(argc, argv);
    TraduzDialogosPadrao();
    TForm1 janela;
    janela.show();
    return aplicacao.exec();
}
