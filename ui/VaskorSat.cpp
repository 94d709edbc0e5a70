// SPDX-License-Identifier: MIT
// CF-e-SAT receipts: the file dialog, the question, and the receipt complete or summarised.

#include "ui/Vaskor.h"

#include "Vaskor_Declaracoes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

void TForm1::Button3Click(QObject* Sender) {
    const QString padrao = QStringLiteral("*.xml");
    OpenDialog1->setDirectory(PastaInicialSat());
    OpenDialog1->setNameFilter(padrao);
    OpenDialog1->selectNameFilter(padrao);
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) {
        return;
    }
    const QString caminho = OpenDialog1->selectedFiles().constFirst();
    pastaUltimoSat_ = QFileInfo(caminho).absolutePath();
    const bool completo = Sender == Button3;
    const QString pergunta = completo
                                 ? "Deseja realmente imprimir Extrato Completo de " + caminho + "?"
                                 : "Deseja realmente imprimir Extrato Resumido " + caminho + "?";
    if (Caixa(QMessageBox::Information, pergunta, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes) {
        return;
    }
    const QByteArray arquivo = caminho.toUtf8();
    Analisa_Retorno(completo ? Vaskor_ImprimeCupomSATCompleto(arquivo.constData())
                             : Vaskor_ImprimeCupomSATResumido(arquivo.constData()));
}

// The first of these that exists: the folder of the last file chosen, the example
// documents, the operator's documents, the operator's home.
QString TForm1::PastaInicialSat() const {
    const QStringList candidatas{
        pastaUltimoSat_, QString::fromStdString(pastas_.exemplosSat),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    for (const QString& pasta : candidatas) {
        if (!pasta.isEmpty() && QDir(pasta).exists()) {
            return pasta;
        }
    }
    return QDir::homePath();
}
