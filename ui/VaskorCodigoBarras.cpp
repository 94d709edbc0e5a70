// Barcodes and QR Codes, with the box of asterisks that names the entry point above each.

#include "Vaskor.h"

#include "GlobalTools.h"
#include "RadioGroup.h"
#include "Simbologias.h"
#include "Vaskor_Declaracoes.h"

#include <QLineEdit>

namespace {

// Numbers typed by the operator, with the field's default when the text is not one.
int32_t numero(const QLineEdit* campo, int32_t padrao) {
    return StrToIntDef(campo->text().toStdString(), padrao);
}

} // namespace

void TForm1::cmdImprimeCodBarrasClick(QObject* /*Sender*/) {
    const int32_t fonte = numero(edtFonteCodBarra, 1);
    const int32_t posicao = numero(edtPosCodBarras, 1);
    const int32_t largura = numero(edtLargura, 1);
    const int32_t altura = numero(edtAltura, 80);
    Analisa_Retorno(Vaskor_ConfiguraCodigoBarras(altura, largura, posicao, fonte, 0));

    const int indice = rdgCodigoBarra->ItemIndex();
    if (indice == kIndiceQRCode) {
        if (!ImprimeQRCode()) {
            return;
        }
    } else if (const auto simbologia = SimbologiaDoIndice(indice)) {
        Imprime_Titulo(simbologia->pontoDeEntrada);
        Analisa_Retorno(simbologia->imprime(edtCodigoBarras->text().toUtf8().constData()));
    }
    AvancaEAcionaGuilhotina();
}

bool TForm1::ImprimeQRCode() {
    Imprime_Titulo(SimbologiaDoIndice(kIndiceQRCode)->pontoDeEntrada);
    const int32_t correcaoDeErro = numero(edtErrorCorrection, 48);
    const int32_t tamanhoDoModulo = numero(edtQRCodeSize, 3);
    const int32_t retorno = Vaskor_ImprimeCodigoBarrasQRCODE(
        correcaoDeErro, tamanhoDoModulo, edtCodigoBarras->text().toUtf8().constData());
    Analisa_Retorno(retorno);
    return retorno == 1;
}

void TForm1::cmdCarregarDefaultClick(QObject* /*Sender*/) {
    if (const auto simbologia = SimbologiaDoIndice(rdgCodigoBarra->ItemIndex())) {
        edtCodigoBarras->setText(QString::fromStdString(AmostraDe(*simbologia)));
    }
}
