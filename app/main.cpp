// SPDX-License-Identifier: MIT
#include "Idioma.h"
#include "Vaskor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication aplicacao(argc, argv);
    TraduzDialogosPadrao();
    TForm1 janela;
    janela.show();
    return aplicacao.exec();
}
