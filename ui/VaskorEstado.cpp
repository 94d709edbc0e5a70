// SPDX-License-Identifier: MIT
// The printer's status, read one question at a time into the labels of its group.

#include "ui/Vaskor.h"

#include "Vaskor_Declaracoes.h"
#include "ui/Rotulos.h"

#include <QCoreApplication>
#include <QLabel>
#include <array>

namespace {

const QColor kPreto(0, 0, 0);
const QColor kVerde(0, 128, 0);
const QColor kVermelho(255, 0, 0);

struct LinhaDeEstado {
    QLabel* TForm1::*rotulo;
    int32_t (*consulta)();
    const char* resposta1; // shown in green
    const char* resposta2; // shown in red
};

const std::array<LinhaDeEstado, 4> kLinhasDeEstado{{
    {&TForm1::lblOnLine, Vaskor_VerificaOnLine, "On Line", "Off Line"},
    {&TForm1::lblFimdePapel, Vaskor_VerificaFimPapel, "Papel OK", "Fim de papel"},
    {&TForm1::lblPoucoPapel, Vaskor_VerificaPoucoPapel, "Papel OK", "Pouco Papel"},
    {&TForm1::lblGaveta, Vaskor_VerificaEstadoGaveta, "Gaveta Fechada", "Gaveta Aberta"},
}};

} // namespace

void TForm1::cmdLeInfoClick(QObject* /*Sender*/) {
    for (const LinhaDeEstado& linha : kLinhasDeEstado) {
        QLabel* rotulo = this->*linha.rotulo;
        escreve(rotulo, QStringLiteral("Lendo..."));
        // The query blocks; let the label show what is going on first.
        QCoreApplication::processEvents();
        switch (linha.consulta()) {
        case 0:
            escreve(rotulo, QStringLiteral("Sem resposta"), kPreto);
            break;
        case 1:
            escreve(rotulo, QString::fromLatin1(linha.resposta1), kVerde);
            break;
        case 2:
            escreve(rotulo, QString::fromLatin1(linha.resposta2), kVermelho);
            break;
        default:
            break;
        }
    }
}
