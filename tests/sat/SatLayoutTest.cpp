// The extract as laid out: golden text views, the paper width, and what the complete,
// summarised and cancellation extracts hold.
#include "SatLayout.h"
#include "SatTestSupport.h"
#include "SatText.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <sstream>

namespace vaskor::sat {
namespace {

using namespace sat_test;

// Every entry of both folders is handed to LeDocumento, so they should hold nothing but SAT
// documents. The sort is there because directory iteration has no defined order, and failures
// should appear in the same order on each run.
std::vector<std::filesystem::path> TodosOsDocumentos() {
    std::vector<std::filesystem::path> documentos;
    for (const auto& entrada : std::filesystem::directory_iterator(Fixture(""))) {
        documentos.push_back(entrada.path());
    }
    if (!PastaAmostras().empty()) {
        for (const auto& entrada : std::filesystem::directory_iterator(PastaAmostras())) {
            documentos.push_back(entrada.path());
        }
    }
    std::sort(documentos.begin(), documentos.end());
    return documentos;
}

// Returns copies in layout order, so the lines stay valid when the caller passes a temporary
// layout.
std::vector<LinhaTexto> Textos(const Layout& layout) {
    std::vector<LinhaTexto> linhas;
    for (const Elemento& elemento : layout.elementos) {
        if (const auto* linha = std::get_if<LinhaTexto>(&elemento)) {
            linhas.push_back(*linha);
        }
    }
    return linhas;
}

// The caller names T, which must be one of the alternatives of Elemento. As in Textos, copies are
// returned because most callers pass the result of MontaLayout directly, and that temporary is
// gone once the statement ends.
template <typename T> std::vector<T> DoTipo(const Layout& layout) {
    std::vector<T> resultado;
    for (const Elemento& elemento : layout.elementos) {
        if (const auto* valor = std::get_if<T>(&elemento)) {
            resultado.push_back(*valor);
        }
    }
    return resultado;
}

// golden/goldens.list names each golden file with its fixture, extract and columns;
// regenerate-goldens.sh rewrites them by hand after a deliberate change of the layout.
// A missing golden file is a failure.
TEST(SatLayout, TextViewMatchesTheGoldenFiles) {
    std::istringstream lista(LeArquivo(Golden("goldens.list")));
    std::string fixture, tipo, golden;
    int colunas = 0;
    int verificados = 0;
    // Fields are split at white space, so names cannot contain spaces. Reading stops at the first
    // entry that does not parse, for example one with a word where the columns should be.
    while (lista >> fixture >> tipo >> colunas >> golden) {
        SCOPED_TRACE(golden);
        ++verificados;
        ASSERT_TRUE(std::filesystem::exists(Golden(golden)))
            << "golden file ausente: " << Golden(golden)
            << " (veja tests/sat/regenerate-goldens.sh)";
        // Any word other than "resumido" selects the complete extract.
        const Extrato extrato = tipo == "resumido" ? Extrato::Resumido : Extrato::Completo;
        const Layout layout = MontaLayout(LeDocumento(Fixture(fixture)), extrato, colunas);
        EXPECT_EQ(VisaoTexto(layout), LeArquivo(Golden(golden)));
    }
    // Keeps an empty or unreadable list from passing as a success without a single comparison.
    EXPECT_GT(verificados, 0);
}

// Checks the width twice: by the layout's own ProblemaDeLargura, which gives an empty string when
// all is well, and by measuring each text line here. The limit depends on the line's font as well
// as on the paper.
TEST(SatLayout, NoLineRunsPastThePaper) {
    for (const std::filesystem::path& caminho : TodosOsDocumentos()) {
        const SatDocument doc = LeDocumento(caminho);
        for (int colunas : {48, 42, 32}) {
            for (Extrato tipo : {Extrato::Completo, Extrato::Resumido}) {
                const Layout layout = MontaLayout(doc, tipo, colunas);
                EXPECT_EQ(ProblemaDeLargura(layout), "") << caminho << " " << colunas;
                for (const LinhaTexto& linha : Textos(layout)) {
                    EXPECT_LE(Largura(linha.texto),
                              static_cast<size_t>(ColunasFonte(colunas, linha.fonte)))
                        << caminho << " " << colunas << ": " << linha.texto;
                }
            }
        }
    }
}

// The expected summary is derived by filtering the complete extract, so both must agree on the
// text and order of every line they share, with no second golden file.
TEST(SatLayout, SummaryIsTheCompleteExtractWithoutLegendItemsAndFootnote) {
    const SatDocument doc = LeDocumento(Fixture("producao-cpf-descontos.xml"));
    const std::vector<LinhaTexto> completo = Textos(MontaLayout(doc, Extrato::Completo, 48));
    const std::vector<LinhaTexto> resumido = Textos(MontaLayout(doc, Extrato::Resumido, 48));
    // The complete extract's item table is the only text in font B before the footer.
    std::vector<std::string> esperado;
    for (const LinhaTexto& linha : completo) {
        // The key's digit groups are in font B too, but belong to both extracts. The line holding
        // "3526", the start of this fixture's key, is therefore not counted as part of the table.
        const bool tabela =
            linha.fonte == Fonte::B && linha.texto.find("3526") == std::string::npos;
        if (!tabela && linha.texto != "*Valor aproximado dos tributos do item") {
            esperado.push_back(linha.texto);
        }
    }
    std::vector<std::string> obtido;
    for (const LinhaTexto& linha : resumido) {
        obtido.push_back(linha.texto);
    }
    EXPECT_EQ(obtido, esperado);
    // Requires at least 11 lines fewer, so the test cannot pass with a filter that removed next to
    // nothing.
    EXPECT_LT(resumido.size() + 10, completo.size());
}

// For a cancellation the document decides the layout, and the requested type must make no
// difference.
TEST(SatLayout, CancellationIsTheSameFromBothEntryPoints) {
    const SatDocument doc = LeDocumento(Fixture("cancelamento.xml"));
    EXPECT_EQ(VisaoTexto(MontaLayout(doc, Extrato::Completo, 42)),
              VisaoTexto(MontaLayout(doc, Extrato::Resumido, 42)));
}

// The digits are compared as well as the count: the two halves, joined in order, must give back
// the whole key. Each ASSERT on the size guards the indexing after it.
TEST(SatLayout, KeyIsOneCode128SymbolOnlyWhenItFitsThePrintWidth) {
    const SatDocument doc = LeDocumento(Fixture("producao-cpf-descontos.xml"));
    const std::vector<CodigoBarras> largo =
        DoTipo<CodigoBarras>(MontaLayout(doc, Extrato::Completo, 48));
    ASSERT_EQ(largo.size(), 1u);
    EXPECT_EQ(largo[0].digitos, doc.chave);
    for (int colunas : {42, 32}) {
        const std::vector<CodigoBarras> partes =
            DoTipo<CodigoBarras>(MontaLayout(doc, Extrato::Completo, colunas));
        ASSERT_EQ(partes.size(), 2u);
        EXPECT_EQ(partes[0].digitos + partes[1].digitos, doc.chave);
        EXPECT_EQ(partes[0].digitos.size(), 22u);
    }
    const SatDocument cancelamento = LeDocumento(Fixture("cancelamento.xml"));
    const std::vector<CodigoBarras> chaves =
        DoTipo<CodigoBarras>(MontaLayout(cancelamento, Extrato::Completo, 48));
    // Two symbols here are two whole keys, not halves: at 48 columns each key fits in one. The
    // cancelled sale's key comes first, then the cancellation's own.
    ASSERT_EQ(chaves.size(), 2u);
    EXPECT_EQ(chaves[0].digitos, cancelamento.chaveCancelada);
    EXPECT_EQ(chaves[1].digitos, cancelamento.chave);
}

// The fields are key, date and time, total, consumer's document and signature, parted by bars. The
// summarised extract is used here, so this also shows that it keeps the QR Code.
TEST(SatLayout, QrCodePayloadIsExactAndFitsThePaper) {
    const SatDocument doc = LeDocumento(Fixture("producao-cpf-descontos.xml"));
    const std::string esperado =
        "35260312345678000195599000123450044713819271|20260314081502|38.00|"
        "11122233396|" +
        doc.assinaturaQrCode;
    for (int colunas : {48, 42, 32}) {
        const std::vector<CodigoQr> qr =
            DoTipo<CodigoQr>(MontaLayout(doc, Extrato::Resumido, colunas));
        ASSERT_EQ(qr.size(), 1u);
        EXPECT_EQ(qr[0].conteudo, esperado);
        EXPECT_EQ(qr[0].tamanhoModulo, 4); // version 16 at level M: 81 modules, 324 dots
    }
    const SatDocument semConsumidor = LeDocumento(Fixture("producao-sem-consumidor-uma-linha.xml"));
    // 66 characters reach just past the empty consumer field: 44 + 1 + 14 + 1 + 4 + 2.
    EXPECT_EQ(ConteudoQrCode(semConsumidor).substr(0, 66),
              "33251233000167000101599000770010102031002009|20251231000001|2.50||");
}

// Modules across the QR Code that zint, an independent encoder, makes of the data.
int ModulosSegundoZint(const CodigoQr& qr) {
    zint_symbol* simbolo = ZBarcode_Create();
    simbolo->symbology = BARCODE_QRCODE;
    // In zint, 2 stands for level M.
    simbolo->option_1 = qr.nivelCorrecao == 'M' ? 2 : 0;
    const int erro =
        ZBarcode_Encode(simbolo, reinterpret_cast<const unsigned char*>(qr.conteudo.data()),
                        static_cast<int>(qr.conteudo.size()));
    // Codes below ZINT_ERROR are success or warnings, which still leave a symbol to measure. An
    // error gives 0, which the caller's ASSERT_GT turns into a failure. The width is read before
    // ZBarcode_Delete frees the symbol.
    const int modulos = erro < ZINT_ERROR ? simbolo->width : 0;
    ZBarcode_Delete(simbolo);
    return modulos;
}

TEST(SatLayout, QrCodeWithItsQuietZoneFitsEveryPaperWidth) {
    for (const std::filesystem::path& caminho : TodosOsDocumentos()) {
        const SatDocument doc = LeDocumento(caminho);
        for (int colunas : {48, 42, 32}) {
            for (const CodigoQr& qr :
                 DoTipo<CodigoQr>(MontaLayout(doc, Extrato::Completo, colunas))) {
                const int modulos = ModulosSegundoZint(qr);
                ASSERT_GT(modulos, 0) << caminho;
                // The 8 is the quiet zone of 4 modules on either side. A symbol of 81 modules at
                // size 4 needs (81 + 8) * 4 = 356 dots.
                EXPECT_LE((modulos + 8) * qr.tamanhoModulo, LarguraEmPontos(colunas)) << caminho;
                // The lower limit keeps the layout from meeting the width check simply by
                // shrinking the modules.
                EXPECT_GE(qr.tamanhoModulo, 3) << "QR Code pequeno demais para ler: " << caminho;
            }
        }
    }
}

TEST(SatLayout, RealSampleQrPayloadIsExact) {
    if (PastaAmostras().empty()) {
        GTEST_SKIP() << "amostras compartilhadas ausentes";
    }
    const SatDocument doc = LeDocumento(PastaAmostras() / "cfe-v006-dest-cnpj-lei12741-troco.xml");
    const std::string payload = ConteudoQrCode(doc);
    EXPECT_TRUE(payload.starts_with("35150908723218000186599000040190000007972068|20150912101513|"
                                    "654.32|16716114000172|leKeG6Jc"))
        << payload;
    EXPECT_TRUE(payload.ends_with("|" + doc.assinaturaQrCode));
    // 406 is what does not vary: 44 key + 14 date and time + 4 bars + 344 signature. With "654.32"
    // and the 14 digits of the CNPJ the total is 426.
    EXPECT_EQ(payload.size(), 406u + 6 + 14); // the amount and the CNPJ
}

} // namespace
} // namespace vaskor::sat
