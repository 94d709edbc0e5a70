// SPDX-License-Identifier: MIT
// Text printing, the cutter, the cash drawer and the paper feed.

#include "ui/Vaskor.h"

#include "Vaskor_Declaracoes.h"
#include "support/GlobalTools.h"
#include "ui/ComboBox.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

constexpr const char* kFimDeLinha = "\r\n";
// Four line ends, so one block feeds four lines.
constexpr const char* kBlocoDeAvanco = "\r\n\r\n\r\n\r\n";

// These are positions in rdgGuilhotina and must follow the order of its items.
constexpr int kCorteTotal = 1;
constexpr int kCorteParcial = 2;

int32_t marcado(const QCheckBox* caixa) {
    return caixa->isChecked() ? 1 : 0;
}

// The character code table numbers of PC437, PC850 and PC860.
int32_t tabelaDeCaracteres(int indiceSelecionado) {
    switch (indiceSelecionado) {
    case 0:
        return 0;
    case 1:
        return 2;
    // Also taken when no item is selected, so PC860 is the fallback.
    default:
        return 3;
    }
}

} // namespace

void TForm1::cmdEnviarClick(QObject* /*Sender*/) {
    const int32_t tabela = tabelaDeCaracteres(cboCodePage->ItemIndex());
    // The UTF-8 bytes are a temporary that lives until the end of this statement, so the pointer
    // is good for this call only.
    const int32_t retorno = Vaskor_EnviaBufferFormatado(txtImpressao->text().toUtf8().constData(),
                                                        tabela, 0, marcado(RBSublinhado),
                                                        marcado(RBExpandido), marcado(RBNegrito));
    Analisa_Retorno(retorno);
    // Only a return of 1 leads to the feed and cut; after a failure the paper stays where it is.
    if (retorno == 1) {
        AvancaEAcionaGuilhotina();
    }
}

void TForm1::Envia(const char* texto) {
    Analisa_Retorno(Vaskor_EnviaBuffer(texto));
}

void TForm1::Demo_AcionaGuilhotina() {
    switch (rdgGuilhotina->ItemIndex()) {
    case kCorteTotal:
        Analisa_Retorno(Vaskor_AcionaGuilhotina(1));
        break;
    case kCorteParcial:
        Analisa_Retorno(Vaskor_AcionaGuilhotinaParcial());
        break;
    default:
        break;
    }
    // Sent even when no cut is chosen, so this method always tries to feed eight lines.
    Envia(kBlocoDeAvanco);
    Envia(kBlocoDeAvanco);
}

void TForm1::AvancaEAcionaGuilhotina() {
    // With the blocks sent after the cut, twelve lines are fed in all, four of them before it.
    Envia(kBlocoDeAvanco);
    Demo_AcionaGuilhotina();
}

void TForm1::cmdGuilhotinaClick(QObject* /*Sender*/) {
    Demo_AcionaGuilhotina();
}

void TForm1::cmdAcionaGavetaClick(QObject* /*Sender*/) {
    Analisa_Retorno(Vaskor_AcionaGaveta());
}

void TForm1::Button2Click(QObject* /*Sender*/) {
    for (int linha = 0; linha < 5; ++linha) {
        Envia(kFimDeLinha);
    }
}

void TForm1::Imprime_Titulo(const std::string& Titulo) {
    // The length is in bytes. A title of 6 gives borders of 10 asterisks, and inner lines of 8
    // characters between two asterisks, also 10.
    const auto tamanho = static_cast<int32_t>(Titulo.size());
    const std::string asteriscos = CompletaCaracter("", '*', tamanho + 4) + kFimDeLinha;
    const std::string vazia = "*" + CompletaEspacos("", tamanho + 2) + "*" + kFimDeLinha;
    const std::string nome = "*" + Centraliza(Titulo, tamanho + 2) + "*" + kFimDeLinha;
    for (const std::string* linha : {&asteriscos, &vazia, &nome, &vazia, &asteriscos}) {
        Envia(linha->c_str());
    }
}
