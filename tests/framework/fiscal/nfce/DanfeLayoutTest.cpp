// SPDX-License-Identifier: MIT
// The DANFE NFC-e as laid out: golden text views, the paper width, the divisions in their
// order and what each shows for the documents that change it.
#include "framework/fiscal/nfce/DanfeLayout.h"
#include "framework/fiscal/formats/FiscalFormat.h"
#include "framework/printer/CodeTables.h"
#include "framework/printer/QrCode.h"
#include "framework/receipt/TextFitting.h"
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"
#include "tests/framework/receipt/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace vaskor::nfce {
namespace {

using namespace nfce_test;
using namespace receipt;
using namespace fiscal;
using namespace receipt::test;

// Builds receipts from example XML documents and looks into the resulting Layout, a list of
// elements such as text lines and QR symbols. A test reads an example, or edits its XML and parses
// that, then passes the document through layoutOf to BuildDanfeLayout with a kind, a paper and a
// copy. The layout is examined as lines, as one joined text, by element index or as typed
// elements. The last test calls BuildDanfeLayout directly because it expects a refusal, which
// layoutOf would record as a failure.
Layout layoutOf(const NfceDocument& doc, DanfeKind kind = DanfeKind::Complete,
                const PaperGeometry& paper = PaperGeometry(48), DanfeCopy copy = DanfeCopy::Only) {
    const Result<Layout> layout = BuildDanfeLayout(doc, kind, paper, copy);
    if (!layout) {
        // An ASSERT macro cannot be used in a function that returns a value, so the failure is
        // recorded and an empty layout returned; the calling test goes on.
        ADD_FAILURE() << layout.Reason();
        return {};
    }
    return layout.Value();
}

// Callers by file name get the default copy, DanfeCopy::Only; a test of the marked copies has to
// pass a document to the overload above.
Layout layoutOf(const std::string& example, DanfeKind kind = DanfeKind::Complete,
                const PaperGeometry& paper = PaperGeometry(48)) {
    return layoutOf(ReadDocument(Example(example)), kind, paper);
}

// All the text, one line after the other, to look for what spans lines.
std::string joined(const Layout& layout) {
    std::string text;
    for (const std::string& line : TextsOf(layout)) {
        // The break after each line keeps a phrase from matching across two lines; tests that look
        // for wrapped text turn the breaks into spaces first.
        text += line + "\n";
    }
    return text;
}

size_t count(const std::string& text, const std::string& what) {
    size_t found = 0;
    // The search resumes one byte further on and not after the match, so overlapping matches count
    // too: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++found;
    }
    return found;
}

// The index of the first element that is a line starting with start, or the QR Code.
std::optional<size_t> indexOf(const Layout& layout, std::string_view start) {
    for (size_t i = 0; i < layout.elements.size(); ++i) {
        const auto* line = std::get_if<TextLine>(&layout.elements[i]);
        // A text line is judged by its text alone. Of the other elements only a QR symbol can
        // match, and only when start is exactly "[QR"; anything else is passed over.
        if (line != nullptr
                ? line->Text().starts_with(start)
                : start == "[QR" && std::holds_alternative<QrSymbol>(layout.elements[i])) {
            return i;
        }
    }
    return std::nullopt;
}

// golden/goldens.list names each golden file with its example, DANFE, columns and dots;
// regenerate-goldens.sh rewrites them by hand after a deliberate change of the layout. A
// missing golden file is a failure. Each copy ends with a line "==== corte ====".
TEST(DanfeLayout, TextViewMatchesTheGoldenFiles) {
    // Five words separated by blanks make one entry, so a file name in the list cannot contain a
    // space.
    std::istringstream list(ReadFile(Golden("goldens.list")));
    std::string example, kind, golden;
    int columns = 0, dots = 0;
    int checked = 0;
    while (list >> example >> kind >> columns >> dots >> golden) {
        // Adds the golden file's name to each failure reported in this round, including those
        // recorded inside layoutOf.
        SCOPED_TRACE(golden);
        ++checked;
        // Fatal, so a missing file ends the test and the goldens after it in the list are not
        // compared.
        ASSERT_TRUE(std::filesystem::exists(Golden(golden)))
            << "golden file missing: " << Golden(golden)
            << " (see tests/framework/fiscal/nfce/regenerate-goldens.sh)";
        const NfceDocument doc = ReadDocument(Example(example));
        std::string view;
        // A pending contingency document gives two copies here, and their views follow each other
        // in one golden file.
        for (const DanfeCopy copy : CopiesOf(doc, 2)) {
            // The word "resumido" in the list picks the summary; whatever else stands there gives
            // the complete DANFE.
            view += TextView(layoutOf(doc,
                                      kind == "resumido" ? DanfeKind::Summary : DanfeKind::Complete,
                                      PaperGeometry(columns, dots), copy)) +
                    "==== corte ====\n";
        }
        EXPECT_EQ(view, ReadFile(Golden(golden)));
    }
    // An empty or unreadable list would compare nothing and pass, so at least one entry must have
    // been checked.
    EXPECT_GT(checked, 0);
}

// Every line fits the paper's dots in its font's cells, and every character of it is one
// the receipt's code table holds: accents print right, none becomes '?'.
TEST(DanfeLayout, EveryExampleFitsEveryPaperInTheCodeTable) {
    // A new entry in ExampleNames or kEveryPaper is covered here without a change to the test.
    for (const std::string& name : ExampleNames()) {
        const NfceDocument doc = ReadDocument(Example(name));
        for (const PaperGeometry& paper : kEveryPaper) {
            for (DanfeKind kind : {DanfeKind::Complete, DanfeKind::Summary}) {
                for (DanfeCopy copy : CopiesOf(doc, 2)) {
                    const std::string what = name + " " + NameOf(paper);
                    const Layout layout = layoutOf(doc, kind, paper, copy);
                    EXPECT_TRUE(CheckWidth(layout)) << what;
                    for (const TextLine& line : ElementsOf<TextLine>(layout)) {
                        // Width counts characters and not bytes, and a font has its own cell width
                        // in dots, so a line measures its characters times the dots of its font.
                        EXPECT_LE(static_cast<int>(Width(line.Text())) * FontDots(line.font),
                                  paper.Dots())
                            << what << ": " << line.Text();
                        const std::string printed = TranscodeToTable(line.Text(), CodeTable::PC850);
                        // PC850 holds one byte per character, so the printed size must equal the
                        // width: "São" takes 4 bytes in UTF-8 but 3 here.
                        EXPECT_EQ(printed.size(), Width(line.Text()))
                            << what << ": " << line.Text();
                        // A character replaced by '?' cannot be told from a real one, so an
                        // example whose own text holds a question mark would fail as well.
                        EXPECT_EQ(printed.find('?'), std::string::npos)
                            << what << ": " << line.Text();
                    }
                }
            }
        }
    }
}

TEST(DanfeLayout, DivisionsComeInTheManualsOrder) {
    const Layout layout = layoutOf("autorizada.xml");
    // The numerals are the manual's division numbers. V, the QR Code, is expected after VI and
    // VII, so it is the order of this list that is tested and not that of the numerals.
    const char* const divisions[] = {
        "CNPJ: 43.997.793/0001-78",          // I
        "Documento Auxiliar da Nota Fiscal", // I
        "# Código Descrição",                // II
        "Qtde. total de itens",              // III
        "FORMA PAGAMENTO",                   // III
        "Consulte pela Chave de Acesso em",  // IV
        "CONSUMIDOR CPF: 401.774.748-58",    // VI
        "NFC-e nº 000052490 Série 001",      // VII
        "Protocolo de autorização:",         // VII
        "[QR",                               // V
        "Estabelecimento participante",      // VIII, infAdFisco
        "Obrigado pela preferência!",        // IX, infCpl
        "Tributos Totais Incidentes",        // IX, Lei 12.741
    };
    std::optional<size_t> previous;
    for (const char* division : divisions) {
        // indexOf compares the starts of lines, so an entry must be how its line begins and not a
        // word inside it.
        const std::optional<size_t> at = indexOf(layout, division);
        ASSERT_TRUE(at) << division;
        if (previous) {
            // Strictly greater, so two entries cannot be met by the same line.
            EXPECT_GT(*at, *previous) << division;
        }
        previous = at;
    }
}

// The summarised DANFE leaves out the items, but a contingency issue keeps them, pending or
// authorised since; the rest is the same.
TEST(DanfeLayout, SummaryLeavesOutTheItemsExceptInContingency) {
    const std::pair<const char*, bool> cases[] = {
        {"autorizada.xml", false},  {"sessenta-itens.xml", false},
        {"contingencia.xml", true}, {"contingencia-autorizada.xml", true},
        {"v3-offline.xml", true},
    };
    for (const auto& [example, itemsKept] : cases) {
        const std::string complete = joined(layoutOf(example, DanfeKind::Complete));
        const std::string summary = joined(layoutOf(example, DanfeKind::Summary));
        EXPECT_NE(complete.find("# Código Descrição"), std::string::npos) << example;
        EXPECT_EQ(summary.find("# Código Descrição") != std::string::npos, itemsKept) << example;
        // Whole texts are compared: a contingency summary may not differ in even one line, and
        // that of a normal sale must differ somewhere.
        EXPECT_EQ(summary == complete, itemsKept) << example;
        EXPECT_NE(summary.find("Qtde. total de itens"), std::string::npos) << example;
    }
}

TEST(DanfeLayout, ItemsShowCodeDescriptionQuantityUnitPriceAndTotal) {
    const std::string text =
        joined(layoutOf("sessenta-itens.xml", DanfeKind::Complete, PaperGeometry(42, 512)));
    // Quantities without trailing zeros, unit prices with their cents and no more zeros.
    EXPECT_NE(text.find("001 10001 Arroz parboilizado tipo 1 pacote 5kg"), std::string::npos);
    EXPECT_NE(text.find("2 PCT x 24,90 49,80"), std::string::npos);
    // The total is shown in cents: 0,735 x 59,90 is 44,0265 and the line reads 44,03.
    EXPECT_NE(text.find("0,735 KG x 59,90 44,03"), std::string::npos);
    EXPECT_NE(text.find("2 CX x 2,10 4,20"), std::string::npos);
    // The 120 characters of item 11 wrap at words and lose none.
    const NfceDocument doc = ReadDocument(Example("sessenta-itens.xml"));
    // Items count from 1 on paper and from 0 in the vector, so index 10 is item 11.
    const std::string& longest = doc.items[10].description;
    // Guards the example: a shorter description might fit without wrapping and prove nothing.
    ASSERT_EQ(Width(longest), 120u);
    std::string words = text;
    // A break made at a blank turns back into that blank and the description matches again. A
    // break inside a word would leave a blank that the original lacks, and the search would fail.
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_NE(words.find(longest), std::string::npos);
    // Per-item adjustments and the freight, insurance and other costs added up.
    EXPECT_NE(text.find("desconto"), std::string::npos);
    EXPECT_NE(text.find("acréscimo"), std::string::npos);
}

TEST(DanfeLayout, TotalsShowTheAmountToPayOnlyWhenSomethingChangedIt) {
    struct Case {
        const char* example;
        std::vector<std::string> present, absent;
    };
    // The sales cover a discount with change, a discount with added costs, and neither; the amount
    // to pay is expected in the first two only.
    const Case cases[] = {
        {"autorizada.xml",
         {"Qtde. total de itens", "Valor total R$", "Desconto R$", "Valor a Pagar R$", "Troco R$"},
         {"Acréscimos R$"}},
        {"sessenta-itens.xml", {"Desconto R$", "Acréscimos R$", "Valor a Pagar R$"}, {"Troco R$"}},
        {"sem-consumidor.xml",
         {"Qtde. total de itens", "Valor total R$"},
         {"Desconto R$", "Acréscimos R$", "Valor a Pagar R$", "Troco R$"}},
    };
    for (const Case& c : cases) {
        const std::string text = joined(layoutOf(c.example));
        for (const std::string& label : c.present) {
            EXPECT_NE(text.find(label), std::string::npos) << c.example << ": " << label;
        }
        for (const std::string& label : c.absent) {
            EXPECT_EQ(text.find(label), std::string::npos) << c.example << ": " << label;
        }
    }
    const std::vector<std::string> lines = TextsOf(layoutOf("sessenta-itens.xml"));
    // Gives an empty text when no line starts this way, so the checks below fail on it instead of
    // reading past the end.
    const auto line = [&](std::string_view start) {
        const auto found = std::ranges::find_if(
            lines, [&](const std::string& text) { return text.starts_with(start); });
        return found == lines.end() ? std::string() : *found;
    };
    // The blank before the value keeps a longer number from matching: a line ending in 160 does
    // not end in " 60".
    EXPECT_TRUE(line("Qtde. total de itens").ends_with(" 60"));
    EXPECT_TRUE(line("Valor total R$").ends_with(" 1.403,31"));
    EXPECT_TRUE(line("Acréscimos R$").ends_with(" 18,70"));
    // 1.403,31 plus 18,70 is 1.422,01, so 1.414,22 to pay leaves 7,79 for the discount.
    EXPECT_TRUE(line("Valor a Pagar R$").ends_with(" 1.414,22"));
}

TEST(DanfeLayout, PaymentsByNameOrAsTheIssuerDescribedThem) {
    // One authorised sale serves all the cases: its payment code 17 is swapped in the XML text
    // before parsing, so nothing else differs between them. The tag must stand in the example
    // exactly as written below.
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::string pix = "<tPag>17</tPag>";
    struct Case {
        std::string detPag;
        const char* printed;
    };
    // Code 77 has no name of its own here and prints as "Outros"; code 99 prints what the issuer
    // wrote in xPag.
    const Case cases[] = {
        {"<tPag>04</tPag>", "Cartão de Débito"},
        {"<tPag>20</tPag>", "Pagamento Instantâneo (PIX) - Estático"},
        {"<tPag>91</tPag>", "Pagamento Posterior"},
        {"<tPag>77</tPag>", "Outros"},
        {"<tPag>99</tPag><xPag>Vale da casa</xPag>", "Vale da casa"},
    };
    for (const Case& c : cases) {
        const std::string text = joined(layoutOf(ParseDocument(ReplaceAll(sale, pix, c.detPag))));
        // The blank after the name means that something follows on the same line, so on 48 columns
        // the name may not end its line.
        EXPECT_NE(text.find(std::string(c.printed) + " "), std::string::npos) << c.detPag;
    }
    // The longest name wraps at words on the narrowest paper, its amount at the right edge.
    const Layout narrow = layoutOf(ParseDocument(ReplaceAll(sale, pix, "<tPag>22</tPag>")),
                                   DanfeKind::Complete, PaperGeometry(32));
    std::string words = joined(narrow);
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_NE(words.find("Pagamento Eletrônico não Informado - falha de hardware do sistema "
                         "emissor"),
              std::string::npos)
        << joined(narrow);
    EXPECT_TRUE(CheckWidth(narrow));
}

TEST(DanfeLayout, TheKeyPrintsInGroupsWhereItCanBeLookedUp) {
    for (const std::string& name : ExampleNames()) {
        const NfceDocument doc = ReadDocument(Example(name));
        for (const PaperGeometry& paper : kEveryPaper) {
            const std::vector<std::string> lines =
                TextsOf(layoutOf(doc, DanfeKind::Summary, paper));
            // The whole line must match, because the URL is read from the very next one.
            const auto query = std::ranges::find(lines, "Consulte pela Chave de Acesso em");
            ASSERT_NE(query, lines.end()) << name;
            // urlChave exactly, broken inside the word only where the paper is narrower.
            std::string url, groups;
            auto line = query + 1;
            // Lines are taken until they reach the URL's length and joined with nothing between
            // them, so a blank or hyphen added at a break would show as a difference.
            for (; url.size() < doc.keyQueryUrl.size() && line != lines.end(); ++line) {
                url += *line;
            }
            EXPECT_EQ(url, doc.keyQueryUrl) << name << " " << NameOf(paper);
            // Two lines at most, broken between groups.
            for (; line != lines.end() && !line->starts_with("---"); ++line) {
                // In groups of 4 the key's 44 characters take 54 with the blanks, more than 48
                // columns hold. A line break stands in for the blank between two groups, which is
                // put back here; the divider ends the key.
                groups += (groups.empty() ? "" : " ") + *line;
            }
            EXPECT_EQ(groups, KeyInGroups(doc.key)) << name << " " << NameOf(paper);
        }
    }
}

TEST(DanfeLayout, TheIssuerByCnpjCpfOrAlphanumericCnpj) {
    const std::pair<const char*, const char*> cases[] = {
        {"autorizada.xml", "CNPJ: 43.997.793/0001-78"},
        {"emitente-cpf.xml", "CPF: 766.675.985-16"},
        {"cnpj-alfanumerico.xml", "CNPJ: 4R.7XK.2M9/0001-62"},
    };
    for (const auto& [example, id] : cases) {
        const Layout layout = layoutOf(example, DanfeKind::Summary, PaperGeometry(32));
        // Index 0: the issuer's number is the first element of the DANFE, with nothing above it.
        EXPECT_EQ(indexOf(layout, id), 0u) << example;
        const std::string text = joined(layout);
        EXPECT_EQ(text.find("BRASIL"), std::string::npos) << "the country is left out";
    }
}

TEST(DanfeLayout, TheConsumerOrNone) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    struct Case {
        const char* what;
        NfceDocument doc;
        // Lines expected directly below one another: the first is searched for and the others are
        // read from its position.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CPF", ReadDocument(Example("autorizada.xml")), {"CONSUMIDOR CPF: 401.774.748-58"}},
        {"alphanumeric CNPJ",
         ReadDocument(Example("cnpj-alfanumerico.xml")),
         {"CONSUMIDOR CNPJ: B9.TQ5.ZL3/0001-53"}},
        {"foreigner",
         ParseDocument(
             ReplaceAll(sale, "<CPF>40177474858</CPF>", "<idEstrangeiro>P4471120</idEstrangeiro>")),
         {"CONSUMIDOR Id. Estrangeiro: P4471120"}},
        {"none", ReadDocument(Example("sem-consumidor.xml")), {"CONSUMIDOR NÃO IDENTIFICADO"}},
        {"delivery",
         ReadDocument(Example("sessenta-itens.xml")),
         {"CONSUMIDOR CPF: 629.431.600-67", "Rosângela Wisniewski Kovalczyk",
          "Entrega: Rosângela Wisniewski Kovalczyk", "Rua Tenente Francisco Ferreira de Souza,",
          "1580, Casa 2, Hauer, Curitiba, PR", "CEP 81630-010"}},
    };
    for (const Case& c : cases) {
        // The paper is fixed at 42 columns because the delivery address is compared as it wraps
        // there.
        const std::vector<std::string> lines =
            TextsOf(layoutOf(c.doc, DanfeKind::Summary, PaperGeometry(42, 512)));
        const auto first = std::ranges::find(lines, c.lines.front());
        ASSERT_NE(first, lines.end()) << c.what << "\n" << joined(layoutOf(c.doc));
        for (size_t i = 1; i < c.lines.size(); ++i) {
            EXPECT_EQ(*(first + static_cast<ptrdiff_t>(i)), c.lines[i]) << c.what;
        }
    }
}

// The number padded to 9 and the series to 3; the emission in its own offset, the
// authorisation converted to it (Manaus, UTC-4, answered from UTC-3 after midnight).
TEST(DanfeLayout, IdentificationAndProtocolInTheIssuersTime) {
    const std::vector<std::string> lines =
        TextsOf(layoutOf("amazonas-fuso.xml", DanfeKind::Summary, PaperGeometry(42, 512)));
    // The protocol number is read from the same example, so the expected text follows the file
    // instead of repeating it.
    const NfceDocument doc = ReadDocument(Example("amazonas-fuso.xml"));
    EXPECT_NE(std::ranges::find(lines, "Protocolo de autorização: " + doc.protocol->number),
              lines.end());
    // 23:59:05 at UTC-4 is 00:59:05 of 15/11 at UTC-3, so the conversion moves the date back by a
    // day along with the hour.
    EXPECT_NE(std::ranges::find(lines, "Data de autorização 14/11/2026 23:59:05"), lines.end());
    // The line ends with the time: the copy is Only, so no mark stands beside it.
    EXPECT_NE(std::ranges::find(lines, "14/11/2026 23:58:40"), lines.end());
    EXPECT_NE(std::ranges::find(lines, "NFC-e nº 000098410 Série 002"), lines.end())
        << joined(layoutOf("amazonas-fuso.xml"));
}

// Marked below the header and below the identification; "Pendente" only while pending.
// Pending, two copies marked beside the emission date-time, or one where the state
// waives the second.
TEST(DanfeLayout, ContingencyIsMarkedTwiceAndPendingCopiesAreMarked) {
    const std::string pending = joined(layoutOf("contingencia.xml"));
    EXPECT_EQ(count(pending, "EMITIDA EM CONTINGÊNCIA"), 2u);
    EXPECT_EQ(count(pending, "Pendente de autorização"), 2u);
    EXPECT_EQ(pending.find("Protocolo de autorização"), std::string::npos);
    const std::string authorised = joined(layoutOf("contingencia-autorizada.xml"));
    EXPECT_EQ(count(authorised, "EMITIDA EM CONTINGÊNCIA"), 2u);
    // The bare word is counted, so a pending mark in another wording would be caught too.
    EXPECT_EQ(count(authorised, "Pendente"), 0u);
    EXPECT_EQ(count(authorised, "Protocolo de autorização"), 1u);
    EXPECT_EQ(count(joined(layoutOf("autorizada.xml")), "CONTINGÊNCIA"), 0u);

    const NfceDocument doc = ReadDocument(Example("contingencia.xml"));
    // The order is part of the check: the consumer's copy comes before the establishment's.
    EXPECT_EQ(CopiesOf(doc, 2),
              (std::vector<DanfeCopy>{DanfeCopy::Consumer, DanfeCopy::Establishment}));
    EXPECT_EQ(CopiesOf(doc, 1), std::vector<DanfeCopy>{DanfeCopy::Only});
    // Asking for two copies changes nothing once the contingency document is authorised.
    EXPECT_EQ(CopiesOf(ReadDocument(Example("contingencia-autorizada.xml")), 2),
              std::vector<DanfeCopy>{DanfeCopy::Only});
    const std::pair<DanfeCopy, const char*> marks[] = {
        {DanfeCopy::Consumer, "14/11/2026 18:42:07 Via consumidor"},
        {DanfeCopy::Establishment, "14/11/2026 18:42:07 Via do Estabelecimento"}};
    for (const auto& [copy, line] : marks) {
        const std::vector<std::string> lines =
            TextsOf(layoutOf(doc, DanfeKind::Complete, PaperGeometry(42, 512), copy));
        EXPECT_NE(std::ranges::find(lines, line), lines.end()) << line;
    }
    // The default copy, Only, carries no mark even while the document is pending.
    EXPECT_EQ(joined(layoutOf(doc)).find("Via "), std::string::npos);
}

TEST(DanfeLayout, HomologationIsMarkedCentredInCapitals) {
    // Taken as typed lines, because alignment and bold do not survive in the plain text.
    const std::vector<TextLine> lines = ElementsOf<TextLine>(layoutOf("homologacao.xml"));
    const auto mark = std::ranges::find_if(lines, [](const TextLine& line) {
        return line.Text().starts_with("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO");
    });
    ASSERT_NE(mark, lines.end());
    EXPECT_EQ(mark->alignment, Alignment::Center);
    // Bold is optional in a style, and an unset value counts here as not bold.
    EXPECT_TRUE(mark->runs.front().style.bold.value_or(false));
    // The mark has 53 characters, more than the 48 columns, so it wraps; the two lines are joined
    // with the blank lost at the break.
    EXPECT_EQ(mark->Text() + " " + (mark + 1)->Text(),
              "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    EXPECT_EQ(joined(layoutOf("autorizada.xml")).find("HOMOLOGAÇÃO"), std::string::npos);
}

// Lines the issuer ended with ';' print one under the other; nothing else is lost, and a
// word longer than a line is split.
TEST(DanfeLayout, MessagesBreakWhereTheIssuerBrokeThem) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    // On 32 columns the 70 letters split into 32, 32 and 6.
    const std::string word(70, 'W');
    // The empty part between the two semicolons gives no line of its own, and the blanks before
    // "Senha" and before ";Fim" are dropped.
    const NfceDocument doc = ParseDocument(
        ReplaceAll(sale, "Caixa 04 - Operadora: Jéssica", "Caixa 04;;  Senha " + word + " ;Fim"));
    const std::vector<std::string> lines =
        TextsOf(layoutOf(doc, DanfeKind::Summary, PaperGeometry(32)));
    const auto first = std::ranges::find(lines, "Obrigado pela preferência!");
    ASSERT_NE(first, lines.end());
    const std::vector<std::string> expected{"Obrigado pela preferência!",
                                            "Trocas em até 7 dias com este",
                                            "documento",
                                            "Caixa 04",
                                            "Senha",
                                            word.substr(0, 32),
                                            word.substr(32, 32),
                                            word.substr(64),
                                            "Fim"};
    // The nine lines must follow each other without a gap, so an extra blank line or a lost part
    // would fail.
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<ptrdiff_t>(expected.size())),
              expected);
    const std::vector<std::string> fiscal = TextsOf(layoutOf("autorizada.xml"));
    EXPECT_NE(std::ranges::find(fiscal, "ICMS recolhido conforme o RICMS/SP"), fiscal.end());
}

// Level M, the payload as the XML holds it, and modules that cover 22 mm (176 dots) on
// every paper where they fit: the short v3 code needs module 5.
TEST(DanfeLayout, TheQrCodeIsLargeEnoughToRead) {
    for (const std::string& name : ExampleNames()) {
        const NfceDocument doc = ReadDocument(Example(name));
        for (const PaperGeometry& paper : kEveryPaper) {
            const std::vector<QrSymbol> symbols =
                ElementsOf<QrSymbol>(layoutOf(doc, DanfeKind::Summary, paper));
            ASSERT_EQ(symbols.size(), 1u) << name;
            const QrSymbol& qr = symbols.front();
            EXPECT_EQ(qr.payload, doc.qrCode) << name;
            EXPECT_EQ(qr.errorCorrection, 49) << name;
            // A QR Code of version v has 17 + 4v modules a side without its quiet zone. Version 6
            // has 41: at module 4 they cover 164 dots, at module 5 they cover 205, so only the
            // larger module reaches 176.
            const int modules = 17 + 4 * QrVersion(qr.payload, 49);
            EXPECT_GE(modules * qr.moduleSize, 176) << name << " " << NameOf(paper);
            // The opposite bound: modules enlarged for reading must not push the symbol over the
            // edge of the paper.
            EXPECT_LE(QrSymbolDots(qr.payload, 49, qr.moduleSize), paper.Dots()) << name;
        }
    }
    EXPECT_EQ(ElementsOf<QrSymbol>(layoutOf("v3-online.xml")).front().moduleSize, 5);
}

// The schema allows 1000 characters: version 26 at level M, 129 modules with the quiet
// zone, module 4 on 80 mm paper but only 2 on 58 mm, too small to read.
TEST(DanfeLayout, AQrCodeThatCannotBeReadOnThePaperIsRefused) {
    const std::string sale = ReadFile(Example("autorizada.xml"));
    const std::string hash = "5082479DD8782F8A66688381C62D8F0CD54F39E4";
    // The payload grows through its hash by one letter for each character still wanting to 1000.
    // The assertion below stops the test if the hash above no longer stands in the example.
    const size_t longer = 1000 - ReadDocument(Example("autorizada.xml")).qrCode.size();
    const NfceDocument doc = ParseDocument(ReplaceAll(sale, hash, hash + std::string(longer, 'A')));
    ASSERT_EQ(doc.qrCode.size(), 1000u);
    // The same document passes on the wide paper, so the refusal below is owed to the paper and
    // not to the form of the data.
    EXPECT_TRUE(BuildDanfeLayout(doc, DanfeKind::Complete, PaperGeometry(48)));
    // At module 2 the 121 modules without the quiet zone still span 242 dots, above the 176 of the
    // test before, so it is the size of a module that rules the symbol out and not its overall
    // size.
    const Result<Layout> narrow = BuildDanfeLayout(doc, DanfeKind::Complete, PaperGeometry(32));
    ASSERT_FALSE(narrow);
    EXPECT_EQ(narrow.Error().cause, Cause::DataRefused);
    EXPECT_NE(narrow.Reason().find("pequeno demais para a leitura"), std::string::npos)
        << narrow.Reason();
    // The refusal comes while the layout is being built, before there are bytes to send, so the
    // reply can say that nothing was sent.
    EXPECT_TRUE(narrow.Error().Reply().ends_with("; nada foi enviado")) << narrow.Error().Reply();
}

} // namespace
} // namespace vaskor::nfce
