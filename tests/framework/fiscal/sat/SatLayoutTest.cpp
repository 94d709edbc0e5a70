// SPDX-License-Identifier: MIT
// The extract as laid out: golden text views, the paper width, and what the complete,
// summarised and cancellation extracts hold.
#include "framework/fiscal/sat/SatLayout.h"
#include "framework/printer/CodeTables.h"
#include "framework/receipt/TextFitting.h"
#include "tests/framework/fiscal/sat/SatTestSupport.h"
#include "tests/framework/receipt/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace vaskor::sat {
namespace {

using namespace sat_test;
using namespace receipt;
using namespace fiscal;
using namespace receipt::test;

// Checks the layout of the SAT extract before it is turned into printer bytes. The tests read a
// document, hand it to BuildLayout with an extract kind and a paper geometry, and look at the
// result as one text view, as a list of line texts, or as the elements of one type. Rules that
// must hold in general are swept over the documents gathered here, often on every paper in
// kEveryPaper. Entries of the fixtures folder are taken whatever their extension, so it may hold
// only documents ReadDocument accepts; sorting gives a stable order, which directory iteration
// does not promise.
std::vector<std::filesystem::path> allDocuments() {
    std::vector<std::filesystem::path> documents;
    for (const auto& entry : std::filesystem::directory_iterator(Fixture(""))) {
        documents.push_back(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesFolder())) {
        if (entry.path().extension() == ".xml") {
            documents.push_back(entry.path());
        }
    }
    std::sort(documents.begin(), documents.end());
    return documents;
}

Layout layoutOf(const char* fixture, ExtractKind kind, const PaperGeometry& paper) {
    return BuildLayout(ReadDocument(Fixture(fixture)), kind, paper);
}

bool isRule(const std::string& text) {
    // The minimum of 32, the smallest column count named in these tests, keeps an empty line or a
    // short run of dashes from passing as a rule.
    return text.size() >= 32 && text == std::string(text.size(), '-');
}

// golden/goldens.list names each golden file with its fixture, extract, columns and dots;
// regenerate-goldens.sh rewrites them by hand after a deliberate change of the layout.
// A missing golden file is a failure.
TEST(SatLayout, TextViewMatchesTheGoldenFiles) {
    std::istringstream list(ReadFile(Golden("goldens.list")));
    std::string fixture, kind, golden;
    int columns = 0, dots = 0;
    int checked = 0;
    // A row is five fields separated by blanks, in this order, so no file name in the list may
    // contain a space.
    while (list >> fixture >> kind >> columns >> dots >> golden) {
        SCOPED_TRACE(golden);
        ++checked;
        ASSERT_TRUE(std::filesystem::exists(Golden(golden)))
            << "golden file missing: " << Golden(golden)
            << " (see tests/framework/fiscal/sat/regenerate-goldens.sh)";
        // Only "resumido" selects the summary; any other word in the list means the complete
        // extract.
        const ExtractKind extract =
            kind == "resumido" ? ExtractKind::Summary : ExtractKind::Complete;
        const Layout layout =
            BuildLayout(ReadDocument(Fixture(fixture)), extract, PaperGeometry(columns, dots));
        EXPECT_EQ(TextView(layout), ReadFile(Golden(golden)));
    }
    // Without this, an empty list would pass with nothing compared.
    EXPECT_GT(checked, 0);
}

// Every line fits the paper's dots in its font's cells (12 dots for font A, 9 for B), and
// the printer gets one byte per character counted.
void expectFitsThePaper(const Layout& layout, const std::string& what) {
    // CheckWidth judges the layout as a whole; the loop then measures each text line itself, so
    // that a failure names the line.
    EXPECT_TRUE(CheckWidth(layout)) << what;
    for (const TextLine& line : ElementsOf<TextLine>(layout)) {
        // Width counts printed cells, not bytes, so 42 cells of font B take 42 x 9 = 378 dots and
        // fit 384, while in font A they would take 504.
        EXPECT_LE(static_cast<int>(Width(line.Text())) * FontDots(line.font), layout.paper.Dots())
            << what << ": " << line.Text();
        // "Pão" is four bytes in UTF-8 but three cells, and must be three bytes in PC850. A
        // character that became two bytes would push the rest of its line past the width just
        // measured.
        EXPECT_EQ(TranscodeToTable(line.Text(), CodeTable::PC850).size(), Width(line.Text()))
            << what << ": " << line.Text();
    }
}

TEST(SatLayout, NoLineRunsPastThePaper) {
    for (const std::filesystem::path& path : allDocuments()) {
        const SatDocument doc = ReadDocument(path);
        for (const PaperGeometry& paper : kEveryPaper) {
            for (ExtractKind kind : {ExtractKind::Complete, ExtractKind::Summary}) {
                expectFitsThePaper(BuildLayout(doc, kind, paper),
                                   path.filename().string() + " " + NameOf(paper));
            }
        }
    }
}

// The body is in the widest font whose columns fit: font A at 48 columns on 576 dots, at 42
// on 512 and at 32 on 384; font B, 9 dots a column, at 42 on 384. The dense parts are in
// font B everywhere.
TEST(SatLayout, BodyIsInTheWidestFontThatFits) {
    // The cells work out as 48 x 12 = 576, 32 x 12 = 384 and 42 x 12 = 504. The last fits 512 dots
    // but not 384, which is why 42 columns appear twice with different fonts.
    const std::pair<PaperGeometry, Font> cases[] = {{PaperGeometry(48), Font::A},
                                                    {PaperGeometry(42), Font::B},
                                                    {PaperGeometry(32), Font::A},
                                                    {PaperGeometry(42, 512), Font::A}};
    for (const auto& [paper, body] : cases) {
        const std::vector<TextLine> lines = ElementsOf<TextLine>(
            layoutOf("producao-cpf-descontos.xml", ExtractKind::Complete, paper));
        const auto fontOf = [&](std::string_view start) {
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const TextLine& l) {
                return l.Text().starts_with(start);
            });
            // When no line starts with the text, the empty optional differs from any font, so the
            // check fails without reading past the last line.
            return line == lines.end() ? std::nullopt : std::optional<Font>(line->font);
        };
        EXPECT_EQ(fontOf("Extrato No."), body) << NameOf(paper);
        EXPECT_EQ(fontOf("TOTAL R$"), body) << NameOf(paper);
        EXPECT_EQ(fontOf("# | COD"), Font::B) << NameOf(paper);
        // The prefix is as many dashes as the paper has columns, so a rule that is too short is
        // not found and fails the check as a missing line would.
        EXPECT_EQ(fontOf(std::string(static_cast<size_t>(paper.Columns()), '-')), body)
            << "a rule spans the body's columns: " << NameOf(paper);
    }
}

// Twenty surrogates are sixty bytes the printer prints one by one: sixty cells, which
// must wrap like sixty characters.
TEST(SatLayout, BytesThatAreNotUtf8CannotWidenALine) {
    const std::string sale = ReadFile(Fixture("producao-cpf-descontos.xml"));
    std::string name;
    for (int i = 0; i < 20; ++i) {
        // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow, so a
        // decoder cannot count them as one character.
        name += "\xED\xA0\x80";
    }
    const Result<SatDocument> doc =
        ParseSatDocument(Replace(sale, "PANIFICADORA BOM DIA COMERCIO DE ALIMENTOS LTDA", name));
    // The parser has to accept the name as it is; otherwise the layout would never meet these
    // bytes and the test would prove nothing about wrapping.
    ASSERT_TRUE(doc) << doc.Reason();
    for (const PaperGeometry& paper : kEveryPaper) {
        // Sixty cells of font A need 720 dots, more than the 576 of 48-column paper, so a name
        // counted as twenty cells would show up here as a line that is too long.
        expectFitsThePaper(BuildLayout(doc.Value(), ExtractKind::Complete, paper), NameOf(paper));
    }
}

// The blocks read apart: a rule before each, never two rules in a row.
TEST(SatLayout, BlocksAreSeparatedByOneRule) {
    const std::vector<std::string> lines =
        TextsOf(layoutOf("producao-cpf-descontos.xml", ExtractKind::Complete, PaperGeometry(48)));
    const char* blockStarts[] = {
        "Extrato No.", "CPF/CNPJ do Consumidor",      "# | COD", "Total bruto",
        "Dinheiro",    "OBSERVAÇÕES DO CONTRIBUINTE", "SAT No."};
    for (const char* start : blockStarts) {
        // The search begins at the second line so that the line before a match always exists when
        // it is tested for a rule.
        const auto line =
            std::find_if(lines.begin() + 1, lines.end(), [&](const std::string& text) {
                return text.find(start) != std::string::npos;
            });
        ASSERT_NE(line, lines.end()) << start;
        EXPECT_TRUE(isRule(*(line - 1))) << "no rule before " << start;
    }
    // Documents differ in which optional blocks they have. A block that drops out must take its
    // rule with it, or two rules would meet, so this part is run over each document, paper and
    // kind.
    for (const std::filesystem::path& path : allDocuments()) {
        for (const PaperGeometry& paper : kEveryPaper) {
            for (ExtractKind kind : {ExtractKind::Complete, ExtractKind::Summary}) {
                const std::vector<std::string> texts =
                    TextsOf(BuildLayout(ReadDocument(path), kind, paper));
                // adjacent_find returns the end when no two neighbouring lines are both rules,
                // which is the result wanted here.
                EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end(),
                                             [](const std::string& a, const std::string& b) {
                                                 return isRule(a) && isRule(b);
                                             }),
                          texts.end())
                    << path.filename() << " " << NameOf(paper);
            }
        }
    }
}

TEST(SatLayout, ItemValuesShareTheDescriptionsLastLineWhenTheyFit) {
    const std::vector<std::string> lines =
        TextsOf(layoutOf("producao-cpf-descontos.xml", ExtractKind::Complete, PaperGeometry(48)));
    // The table is in font B, so 576 dots hold 64 cells. Description and values take 21 and 27 of
    // them, and the 16 blanks between push the amount to the right edge.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "002 20001 Pão francês                0,25 KG x 18,00 (0,65) 4,50"),
              lines.end());
}

// The amount of approximate taxes prints on the line of its sentence wherever the
// sentence fits a line (its 44 characters do not fit the 42 of 58 mm paper).
TEST(SatLayout, ApproximateTaxesOfTheReceiptStayWithTheirAmount) {
    // The note is in font B, which gives 64 cells on 576 dots and 56 on 512. The 44 characters of
    // the sentence and the five of " 5,25" make 49, so both papers hold them on one line.
    for (const PaperGeometry& paper : {PaperGeometry(48), PaperGeometry(42, 512)}) {
        const std::vector<std::string> lines =
            TextsOf(layoutOf("producao-cpf-descontos.xml", ExtractKind::Summary, paper));
        const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& text) {
            return text.starts_with("Valor aproximado dos tributos deste cupom R$");
        });
        ASSERT_NE(line, lines.end()) << NameOf(paper);
        // Looking for the amount at the end of the very line that starts the sentence is what
        // proves it was not wrapped to the next one.
        EXPECT_TRUE(line->ends_with(" 5,25")) << *line;
    }
}

TEST(SatLayout, SummaryIsTheCompleteExtractWithoutLegendItemsAndFootnote) {
    const SatDocument doc = ReadDocument(Fixture("producao-cpf-descontos.xml"));
    const Layout complete = BuildLayout(doc, ExtractKind::Complete, PaperGeometry(48));
    std::vector<std::string> expected;
    bool inTable = false;
    for (const std::string& text : TextsOf(complete)) {
        // The heading switches the table on and the next rule switches it off. That rule is
        // already outside the table when the line below tests it, so it is kept and lands right
        // after the rule that stood before the heading.
        inTable = inTable ? !isRule(text) : text.starts_with("# | COD");
        if (!inTable && text != "*Valor aproximado dos tributos do item") {
            expected.push_back(text);
        }
    }
    // The table's closing rule goes with it.
    expected.erase(std::adjacent_find(
        expected.begin(), expected.end(),
        [](const std::string& a, const std::string& b) { return isRule(a) && isRule(b); }));
    const std::vector<std::string> summary =
        TextsOf(BuildLayout(doc, ExtractKind::Summary, PaperGeometry(48)));
    EXPECT_EQ(summary, expected);
    // Guards the comparison above against a filter that removed next to nothing: the complete
    // extract must be at least eleven lines longer.
    EXPECT_LT(summary.size() + 10, TextsOf(complete).size());
}

TEST(SatLayout, CancellationIsTheSameFromBothEntryPoints) {
    const SatDocument doc = ReadDocument(Fixture("cancelamento.xml"));
    // The document decides here, not the kind asked for: a cancellation has one form, so both
    // kinds must give the same text.
    EXPECT_EQ(TextView(BuildLayout(doc, ExtractKind::Complete, PaperGeometry(42))),
              TextView(BuildLayout(doc, ExtractKind::Summary, PaperGeometry(42))));
}

TEST(SatLayout, TestEnvironmentCancellationShowsNoNumberAndTheTestBlock) {
    const std::vector<std::string> lines =
        TextsOf(layoutOf("cancelamento-teste.xml", ExtractKind::Complete, PaperGeometry(48)));
    // These seven lines must follow one another without a gap. The number is all zeros in the test
    // environment, and the row of '>' spans the 48 columns.
    const std::vector<std::string> expected{"Extrato No. 000000", "CUPOM FISCAL ELETRÔNICO - SAT",
                                            "CANCELAMENTO",       "",
                                            "= T E S T E =",      "",
                                            std::string(48, '>')};
    const auto title = std::find(lines.begin(), lines.end(), expected[0]);
    ASSERT_NE(title, lines.end());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), title));
    // A production cancellation keeps its own number.
    const std::vector<std::string> production =
        TextsOf(layoutOf("cancelamento.xml", ExtractKind::Complete, PaperGeometry(48)));
    // The same checks on a production document show that the zeros and the test block depend on
    // the environment, not on its being a cancellation.
    EXPECT_NE(std::find(production.begin(), production.end(), "Extrato No. 004472"),
              production.end());
    EXPECT_EQ(std::find(production.begin(), production.end(), "= T E S T E ="), production.end());
}

TEST(SatLayout, KeyIsOneCode128SymbolOnlyWhenItFitsThePrintWidth) {
    const SatDocument doc = ReadDocument(Fixture("producao-cpf-descontos.xml"));
    const std::vector<Barcode> wide =
        ElementsOf<Barcode>(BuildLayout(doc, ExtractKind::Complete, PaperGeometry(48)));
    // In set C, 44 digits make 22 characters; with start and check that is 24 x 11 modules, plus
    // 13 for the stop, 277 in all. At two dots a module the symbol is 554 dots wide and fits 576.
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(KeyDigits(wide[0]), doc.key);
    // 554 dots: more than 512.
    for (const PaperGeometry& paper :
         {PaperGeometry(42), PaperGeometry(32), PaperGeometry(42, 512)}) {
        const Layout layout = BuildLayout(doc, ExtractKind::Complete, paper);
        const std::vector<Barcode> halves = ElementsOf<Barcode>(layout);
        // Each half has 11 characters, so 13 x 11 + 13 = 156 modules or 312 dots, which fits even
        // 384. The assertion also guards the indexing of both halves below.
        ASSERT_EQ(halves.size(), 2u);
        EXPECT_EQ(KeyDigits(halves[0]) + KeyDigits(halves[1]), doc.key);
        EXPECT_EQ(KeyDigits(halves[0]).size(), 22u);
        // A blank line between the halves, so that a reader never takes them for one symbol.
        const auto first =
            std::find_if(layout.elements.begin(), layout.elements.end(),
                         [](const Element& e) { return std::holds_alternative<Barcode>(e); });
        // The search for the first barcode cannot fail, since two were just counted. get_if gives
        // null when the next element is not a text line, so a missing gap is reported instead of
        // throwing.
        const auto* gap = std::get_if<TextLine>(&*(first + 1));
        ASSERT_NE(gap, nullptr) << NameOf(paper);
        EXPECT_EQ(gap->Text(), "");
        EXPECT_TRUE(std::holds_alternative<Barcode>(*(first + 2)));
    }
    const SatDocument cancellation = ReadDocument(Fixture("cancelamento.xml"));
    const std::vector<Barcode> keys =
        ElementsOf<Barcode>(BuildLayout(cancellation, ExtractKind::Complete, PaperGeometry(48)));
    ASSERT_EQ(keys.size(), 2u);
    // The order is fixed: the key of the cancelled receipt comes first, then the cancellation's
    // own.
    EXPECT_EQ(KeyDigits(keys[0]), cancellation.cancelledKey);
    EXPECT_EQ(KeyDigits(keys[1]), cancellation.key);
}

TEST(SatLayout, QrCodePayloadIsExactAndFitsThePaper) {
    const SatDocument doc = ReadDocument(Fixture("producao-cpf-descontos.xml"));
    // The fields are the key, the date and time run together, the total with a decimal point, the
    // consumer's document and the signature, joined by '|'.
    const std::string expected =
        "35260312345678000195599000123450044713819271|20260314081502|38.00|"
        "38461927591|" +
        doc.qrSignature;
    for (const PaperGeometry& paper : kEveryPaper) {
        const std::vector<QrSymbol> qr =
            ElementsOf<QrSymbol>(BuildLayout(doc, ExtractKind::Summary, paper));
        ASSERT_EQ(qr.size(), 1u);
        EXPECT_EQ(qr[0].payload, expected);
        // With four quiet modules on each side the symbol takes (81 + 8) x 4 = 356 dots. Size 5
        // would need 445, which wider paper could hold, yet the size must stay 4 there too.
        EXPECT_EQ(qr[0].moduleSize, 4); // version 16 at level M: 81 modules, 324 dots
    }
    const SatDocument noConsumer = ReadDocument(Fixture("producao-sem-consumidor-uma-linha.xml"));
    // Without a consumer the field is empty but both separators stay, so the fields after it keep
    // their places. The prefix is 44 + 1 + 14 + 1 + 4 + 2 = 66 characters.
    EXPECT_EQ(QrPayload(noConsumer).substr(0, 66),
              "33251246172839000108599000770010102031002008|20251231000001|2.50||");
}

// Modules across the QR Code that zint, an independent encoder, makes of the data.
int modulesByZint(const QrSymbol& qr) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_QRCODE;
    // The printer's levels are the characters '0' to '3', so level M, 49, becomes zint's 2.
    // Encoding at another level could give another version and so a different width.
    symbol->option_1 = qr.errorCorrection - 48 + 1; // zint counts L, M, Q, H from 1
    const int error =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(qr.payload.data()),
                        static_cast<int>(qr.payload.size()));
    // Codes below ZINT_ERROR are warnings and still leave a usable symbol; a real error gives 0,
    // which the caller rejects. The width must be read before the symbol is deleted.
    const int modules = error < ZINT_ERROR ? symbol->width : 0;
    ZBarcode_Delete(symbol);
    return modules;
}

TEST(SatLayout, QrCodeWithItsQuietZoneFitsEveryPaperWidth) {
    for (const std::filesystem::path& path : allDocuments()) {
        const SatDocument doc = ReadDocument(path);
        for (const PaperGeometry& paper : kEveryPaper) {
            for (const QrSymbol& qr :
                 ElementsOf<QrSymbol>(BuildLayout(doc, ExtractKind::Complete, paper))) {
                const int modules = modulesByZint(qr);
                ASSERT_GT(modules, 0) << path;
                // The eight extra modules are the quiet zone, four on each side. A long payload
                // needs more modules, so its module size may have to shrink to stay inside the
                // paper.
                EXPECT_LE((modules + 8) * qr.moduleSize, paper.Dots()) << path;
                // The lower bound stops the width check from being met simply by shrinking the
                // modules until nothing can scan them.
                EXPECT_GE(qr.moduleSize, 3) << "QR Code too small to read: " << path;
            }
        }
    }
}

TEST(SatLayout, ExampleQrPayloadIsExact) {
    const SatDocument doc = ReadDocument(ExamplesFolder() / "consumidor-cnpj-troco.xml");
    const std::string payload = QrPayload(doc);
    // The literal goes on into the first characters of the signature, so that field is also
    // checked against a value that was not read by the same parser.
    EXPECT_TRUE(payload.starts_with("35260589353674000183599000664170273519083173|20260521083944|"
                                    "346.72|95837725000145|8AngxZew"))
        << payload;
    EXPECT_TRUE(payload.ends_with("|" + doc.qrSignature));
    // The 406 are the key's 44, the 14 of date and time, four separators and a signature of 344;
    // the amount adds 6 and the CNPJ 14, 426 in all.
    EXPECT_EQ(payload.size(), 406u + 6 + 14); // the amount and the CNPJ
}

} // namespace
} // namespace vaskor::sat
