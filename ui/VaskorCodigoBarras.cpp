// SPDX-License-Identifier: MIT
// Barcodes and QR Codes, with the box of asterisks that names the entry point above each;
// the fields that set them up, and the tooltips that say what each one takes.

#include "ui/Vaskor.h"

#include "Vaskor_Declaracoes.h"
#include "support/BarcodeDefaults.h"
#include "support/IntegerText.h"
#include "ui/RadioGroup.h"
#include "ui/Simbologias.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

using vaskor::NumberSetting;

namespace {

// What the original program reads from a field whose text is not a number; the library
// then takes the value as it takes any other.
constexpr int32_t kAlturaSemNumero = 80;
constexpr int32_t kLarguraSemNumero = 1;
constexpr int32_t kPosicaoSemNumero = 1;
constexpr int32_t kFonteSemNumero = 1;
constexpr int32_t kCorrecaoSemNumero = 48;
constexpr int32_t kTamanhoSemNumero = 3;

// The places of the human-readable text, by the numbers of vaskor::kHriPositions.
constexpr std::array<const char*, 4> kPosicoesDoTexto{"nenhum", "acima", "abaixo",
                                                      "acima e abaixo"};

// Numbers typed by the operator, with the field's default when the text is not one.
int32_t numero(const QLineEdit* campo, int32_t padrao) {
    return StrToIntDef(campo->text().toStdString(), padrao);
}

QString faixa(const NumberSetting& valores) {
    return QString("de %1 a %2").arg(valores.least).arg(valores.most);
}

QString semNumero(int32_t valor) {
    return QString(" Texto que nao e numero vale %1.").arg(valor);
}

// The library brings a barcode value outside its range to the nearer end.
QString dicaDeCodigoDeBarras(const QString& oQueE, int32_t valorSemNumero) {
    return oQueE + "; fora da faixa vale o limite mais proximo." + semNumero(valorSemNumero);
}

QString posicoesDoTexto() {
    QString posicoes;
    for (std::size_t posicao = 0; posicao < kPosicoesDoTexto.size(); ++posicao) {
        posicoes += QString("%1%2 %3")
                        .arg(posicao == 0 ? "" : ", ")
                        .arg(posicao)
                        .arg(kPosicoesDoTexto[posicao]);
    }
    return posicoes;
}

QString dicaDaCorrecao() {
    QString dica = "Correcao de erro do QR Code:";
    for (std::size_t nivel = 0; nivel < vaskor::kQrLevels.size(); ++nivel) {
        dica += QString(" %1 %2 (%3%)%4")
                    .arg(vaskor::kQrErrorCorrection.least + static_cast<int>(nivel))
                    .arg(vaskor::kQrLevels[nivel].letter)
                    .arg(vaskor::kQrLevels[nivel].percent)
                    .arg(nivel + 1 < vaskor::kQrLevels.size() ? "," : ";");
    }
    return dica + " outro numero e recusado. Texto que nao e numero, uma letra inclusive, " +
           QString("vale %1 (%2).")
               .arg(kCorrecaoSemNumero)
               .arg(
                   vaskor::kQrLevels[kCorrecaoSemNumero - vaskor::kQrErrorCorrection.least].letter);
}

void dica(const QString& texto, std::initializer_list<QWidget*> controles) {
    for (QWidget* controle : controles) {
        controle->setToolTip(texto);
    }
}

} // namespace

// Only tooltips: the controls, their captions and their texts stay the original's.
void TForm1::poeDicasDosCodigos() {
    dica(dicaDeCodigoDeBarras("Altura das barras em pontos, " + faixa(vaskor::kBarHeight),
                              kAlturaSemNumero),
         {Label1, edtAltura});
    dica(dicaDeCodigoDeBarras(
             QString("Largura do modulo (a barra mais fina) em pontos, %1 (1 imprime como %2)")
                 .arg(faixa(vaskor::kModuleWidth))
                 .arg(vaskor::kModuleWidth.least),
             kLarguraSemNumero),
         {Label2, edtLargura});
    dica(dicaDeCodigoDeBarras("Posicao do texto legivel: " + posicoesDoTexto(), kPosicaoSemNumero),
         {Label4, edtPosCodBarras});
    dica(dicaDeCodigoDeBarras("Fonte do texto legivel: 0 fonte A, 1 fonte B (menor)",
                              kFonteSemNumero),
         {Label5, edtFonteCodBarra});
    dica(dicaDaCorrecao(), {Label6, edtErrorCorrection});
    dica(QString("Tamanho do modulo do QR Code em pontos, %1; outro numero e recusado.")
                 .arg(faixa(vaskor::kQrModuleSize)) +
             semNumero(kTamanhoSemNumero),
         {Label7, edtQRCodeSize});
    dica("Dados do codigo; Carregar Default poe aqui um exemplo do tipo escolhido.",
         {edtCodigoBarras});
    dica("Poe no campo de dados um exemplo do tipo de codigo escolhido.", {cmdCarregarDefault});
    dica("Nao faz nada, como no programa original.", {cmdDefaultMinimo});
}

void TForm1::cmdImprimeCodBarrasClick(QObject* /*Sender*/) {
    const int32_t fonte = numero(edtFonteCodBarra, kFonteSemNumero);
    const int32_t posicao = numero(edtPosCodBarras, kPosicaoSemNumero);
    const int32_t largura = numero(edtLargura, kLarguraSemNumero);
    const int32_t altura = numero(edtAltura, kAlturaSemNumero);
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
    const int32_t correcaoDeErro = numero(edtErrorCorrection, kCorrecaoSemNumero);
    const int32_t tamanhoDoModulo = numero(edtQRCodeSize, kTamanhoSemNumero);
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
