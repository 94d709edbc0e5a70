// SPDX-License-Identifier: MIT
// The two SAT entry points of the driver library, end to end: the settings file beside
// this executable points the printer at an "arquivo:" capture, and what lands there is
// checked, for every example document.
#include "Vaskor_Declaracoes.h"
#include "framework/fiscal/sat/SatDocument.h"
#include "framework/fiscal/sat/SatExtract.h"
#include "framework/fiscal/sat/SatLayout.h"
#include "tests/framework/fiscal/sat/SatTestSupport.h"
#include "tests/framework/printers/PathEntryPointTest.h"

#include "tests/framework/receipt/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace vaskor::sat {
namespace {

using namespace sat_test;

using EntryPoint = vaskor::test::PathEntryPoint;

// Runs the two exported SAT print functions and compares what the printer capture holds with the
// bytes BuildExtract gives for the same document, extract kind and paper. Each test writes the
// printer settings with configurePrinter before it calls print, because the paper comes from those
// settings; the test of a refused file then reads reply() for the reason. Each Call pairs an entry
// point with the kind it must produce, so one loop covers both functions with the same checks.
struct Call {
    EntryPoint function;
    ExtractKind kind;
};
// The order matters: the first test collects the receipts in this order and takes index 0 as the
// complete extract and index 1 as the summary.
const Call calls[] = {{Vaskor_ImprimeCupomSATCompleto, ExtractKind::Complete},
                      {Vaskor_ImprimeCupomSATResumido, ExtractKind::Summary}};

std::string receiptOf(const std::filesystem::path& xml, ExtractKind kind,
                      const PaperGeometry& paper) {
    const Result<std::string> receipt =
        receipt::test::BytesOf(BuildExtract(xml.string(), kind, paper));
    // A failed build yields its reason as the text, so the comparison in the caller fails and
    // shows that reason.
    return receipt ? receipt.Value() : receipt.Reason();
}

class SatEntryPoints : public vaskor::test::PathEntryPointTest {};

std::string keySymbol(const std::string& digits) {
    // The length byte counts one byte per digit pair plus the two of "{C": 44 digits give 24, 22
    // digits give 13. The number of digits must be even.
    std::string symbol =
        std::string("\x1Dk\x49", 3) + static_cast<char>(digits.size() / 2 + 2) + "{C";
    for (size_t i = 0; i < digits.size(); i += 2) {
        // Code set C packs two digits in one byte, so "35" becomes the byte 35 and "00" a NUL,
        // which std::string carries like any other byte.
        symbol += static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
    }
    return symbol;
}

TEST_F(SatEntryPoints, EveryExamplePrintsAsCompleteAndSummarisedExtract) {
    configurePrinter("Colunas=48\n");
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesFolder())) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const SatDocument doc = ReadDocument(entry.path());
        std::vector<std::string> printed;
        for (const Call& call : calls) {
            SCOPED_TRACE(entry.path().filename().string());
            const std::string bytes = print(call.function, entry.path(), 1);
            // One whole receipt, sent once: reset first, cut and reset last.
            EXPECT_EQ(bytes, receiptOf(entry.path(), call.kind, PaperGeometry(48)));
            EXPECT_TRUE(bytes.starts_with("\x1B@")) << "does not start with ESC @";
            // The length is given because the cut command holds a NUL, where a plain literal would
            // end after three bytes.
            EXPECT_TRUE(bytes.ends_with(std::string("\x1DVA\0\x1B@", 6))) << "no cut and reset";
            EXPECT_NE(bytes.find(keySymbol(doc.key)), std::string::npos);
            EXPECT_NE(bytes.find("1P0" + QrPayload(doc)), std::string::npos);
            printed.push_back(bytes);
        }
        // The summarised extract leaves the items out; a cancellation is the same from both.
        if (doc.cancellation) {
            EXPECT_EQ(printed[0], printed[1]);
        } else {
            EXPECT_LT(printed[1].size(), printed[0].size());
        }
    }
}

TEST_F(SatEntryPoints, NarrowHeadFromTheSettingsFileSplitsTheKeySymbol) {
    configurePrinter("Colunas=32\n");
    const std::filesystem::path xml = Fixture("producao-cpf-descontos.xml");
    const std::string bytes = print(Vaskor_ImprimeCupomSATResumido, xml, 1);
    EXPECT_EQ(bytes, receiptOf(xml, ExtractKind::Summary, PaperGeometry(32)));
    // Written out rather than read from the document, so the split after 22 digits is checked
    // against a fixed value.
    const std::string key = "35260312345678000195599000123450044713819271";
    EXPECT_NE(bytes.find(keySymbol(key.substr(0, 22)) + "\n" + keySymbol(key.substr(22))),
              std::string::npos);
}

// PontosLinha reaches the layout: 42 columns on 512 dots are font A, on 384 font B.
TEST_F(SatEntryPoints, PrintableDotsFromTheSettingsFileChooseTheFont) {
    const std::filesystem::path xml = Fixture("producao-cpf-descontos.xml");
    configurePrinter("Colunas=42\nPontosLinha=512\n");
    const std::string wide = print(Vaskor_ImprimeCupomSATCompleto, xml, 1);
    EXPECT_EQ(wide, receiptOf(xml, ExtractKind::Complete, PaperGeometry(42, 512)));
    // Without PontosLinha the same 42 columns are expected on 384 dots: 42 x 12 = 504 fits 512 but
    // not 384, while 42 x 9 = 378 does.
    configurePrinter("Colunas=42\n");
    const std::string narrow = print(Vaskor_ImprimeCupomSATCompleto, xml, 1);
    EXPECT_EQ(narrow, receiptOf(xml, ExtractKind::Complete, PaperGeometry(42, 384)));
    EXPECT_NE(wide, narrow);
}

TEST_F(SatEntryPoints, BadFileSendsNothingAndTheReplySaysWhy) {
    configurePrinter("Colunas=48\n");
    const std::string sale = ReadFile(Fixture("producao-cpf-descontos.xml"));
    const std::filesystem::path xml = folder_ / "chave-errada.xml";
    // Changes only the key's last digit, the check digit, from 1 to 2; the closing quote in the
    // pattern ties the match to the end of the attribute.
    WriteFile(xml, Replace(sale, "819271\"", "819272\""));
    for (const Call& call : calls) {
        // The capture must be empty, not merely shorter: the key is refused before the first byte
        // goes out.
        EXPECT_EQ(print(call.function, xml, -1), "");
        EXPECT_EQ(reply(), "Chave de acesso invalida em infCFe/@Id: digito verificador incorreto; "
                           "nada foi enviado");
    }
}

} // namespace
} // namespace vaskor::sat
