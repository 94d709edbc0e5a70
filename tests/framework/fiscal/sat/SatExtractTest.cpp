// SPDX-License-Identifier: MIT
// The extract's ESC/POS bytes: the key barcode and the QR Code byte for byte, the code
// table checked against glibc iconv, and one receipt from reset to cut.
#include "framework/fiscal/sat/SatExtract.h"
#include "tests/framework/fiscal/sat/SatTestSupport.h"

#include "tests/framework/receipt/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace vaskor::sat {
namespace {

using namespace sat_test;

std::string receiptOf(const char* fixture, ExtractKind kind = ExtractKind::Complete,
                      const PaperGeometry& paper = PaperGeometry(48)) {
    const Result<std::string> receipt =
        receipt::test::BytesOf(BuildExtract(Fixture(fixture).string(), kind, paper));
    if (!receipt) {
        ADD_FAILURE() << receipt.Reason();
        return {};
    }
    return receipt.Value();
}

std::string bytesOf(std::initializer_list<int> values) {
    std::string result;
    for (int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

std::string ibm850(const std::string& utf8) {
    iconv_t converter = iconv_open("IBM850", "UTF-8");
    std::string input = utf8;
    std::string output(utf8.size(), '\0');
    char* from = input.data();
    char* to = output.data();
    size_t inputLeft = input.size(), outputLeft = output.size();
    const size_t converted = iconv(converter, &from, &inputLeft, &to, &outputLeft);
    iconv_close(converter);
    EXPECT_NE(converted, static_cast<size_t>(-1));
    output.resize(output.size() - outputLeft);
    return output;
}

size_t occurrences(std::string_view text, std::string_view excerpt) {
    size_t count = 0;
    for (size_t i = text.find(excerpt); i != std::string_view::npos;
         i = text.find(excerpt, i + 1)) {
        ++count;
    }
    return count;
}

// Key 35260312345678000195599000123450044713819271 as digit pairs, one byte each.
const std::string keyPairs =
    bytesOf({35, 26, 3, 12, 34, 56, 78, 0, 1, 95, 59, 90, 0, 12, 34, 50, 4, 47, 13, 81, 92, 71});

TEST(SatExtract, KeyIsOneCode128SetCSymbolOn80mm) {
    const std::string receipt = receiptOf("producao-cpf-descontos.xml");
    const std::string setup = bytesOf({0x1D, 'h', 50, 0x1D, 'w', 2, 0x1D, 'H', 0, 0x1D, 'f', 0});
    const std::string symbol = bytesOf({0x1D, 'k', 73, 24, '{', 'C'}) + keyPairs;
    EXPECT_NE(receipt.find(setup + symbol), std::string::npos);
    EXPECT_EQ(occurrences(receipt, bytesOf({0x1D, 'k', 73})), 1u);
    EXPECT_EQ(occurrences(receipt, setup), 1u);
}

TEST(SatExtract, KeyIsTwoSymbolsOf22DigitsOnNarrowerPaper) {
    for (int columns : {42, 32}) {
        const std::string receipt =
            receiptOf("producao-cpf-descontos.xml", ExtractKind::Complete, PaperGeometry(columns));
        const std::string first = bytesOf({0x1D, 'k', 73, 13, '{', 'C'}) + keyPairs.substr(0, 11);
        const std::string second = bytesOf({0x1D, 'k', 73, 13, '{', 'C'}) + keyPairs.substr(11);
        // A blank line apart, so that they never read as one symbol.
        EXPECT_NE(receipt.find(first + "\n" + second), std::string::npos) << columns;
    }
}

TEST(SatExtract, QrCodeCarriesTheExactPayloadCentred) {
    const std::string receipt = receiptOf("producao-sem-consumidor-uma-linha.xml");
    const std::string xml = ReadFile(Fixture("producao-sem-consumidor-uma-linha.xml"));
    const size_t start = xml.find("<assinaturaQRCODE>") + 18;
    const std::string payload =
        "33251246172839000108599000770010102031002008|20251231000001|2.50||" +
        xml.substr(start, 344);
    ASSERT_EQ(payload.size(), 410u);
    const std::string expected = bytesOf({0x1D, '(', 'k', 4, 0, '1', 'A', '2', 0}) + // model 2
                                 bytesOf({0x1D, '(', 'k', 3, 0, '1', 'C', 4}) +      // module size
                                 bytesOf({0x1D, '(', 'k', 3, 0, '1', 'E', 49}) +     // level M
                                 bytesOf({0x1D, '(', 'k', 413 % 256, 413 / 256, '1', 'P', '0'}) +
                                 payload + bytesOf({0x1D, '(', 'k', 3, 0, '1', 'Q', '0'}); // print
    const size_t qr = receipt.find(expected);
    ASSERT_NE(qr, std::string::npos);
    // Centred: the last justification before the symbol is ESC a 1.
    EXPECT_EQ(receipt.rfind(bytesOf({0x1B, 'a'}), qr), receipt.rfind(bytesOf({0x1B, 'a', 1}), qr));
}

TEST(SatExtract, OneReceiptFromResetToCutInPc850) {
    const std::string receipt = receiptOf("teste-cnpj-entrega-v008.xml");
    EXPECT_EQ(receipt.substr(0, 7), bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 2}));
    for (const char* text : {"CUPOM FISCAL ELETRÔNICO - SAT", "Restaurante São João Ltda",
                             "alças de silicone e proteção", "Açúcar orgânico & mascavo 1kg"}) {
        EXPECT_NE(receipt.find(ibm850(text)), std::string::npos) << text;
    }
    // Native symbols only: no raster image commands.
    EXPECT_EQ(receipt.find(bytesOf({0x1D, 'v', '0'})), std::string::npos);
    EXPECT_EQ(receipt.find(bytesOf({0x1B, '*'})), std::string::npos);
}

TEST(SatExtract, ModesAreSwitchedOnlyWhenTheyChange) {
    const std::string receipt = receiptOf("producao-cpf-descontos.xml");
    const std::string content = receipt.substr(0, receipt.find(bytesOf({0x1D, 'k'})));
    // Font B for the item table, the notes on approximate taxes and the key's digit
    // groups; font A between them.
    EXPECT_EQ(occurrences(content, bytesOf({0x1B, 'M', 1})), 3u);
    EXPECT_EQ(occurrences(content, bytesOf({0x1B, 'M', 0})), 2u);
    EXPECT_EQ(occurrences(content, bytesOf({0x1B, 'E', 1, 'E'})), 1u); // "Extrato No."
    // On 58 mm paper at 42 columns everything is in font B: it is chosen once, at the start.
    const std::string narrow =
        receiptOf("producao-cpf-descontos.xml", ExtractKind::Complete, PaperGeometry(42));
    EXPECT_EQ(occurrences(narrow, bytesOf({0x1B, 'M', 1})), 1u);
    EXPECT_EQ(occurrences(narrow, bytesOf({0x1B, 'M', 0})), 0u);
}

// Whatever modes the receipt used (centred, small font, bold, PC850), the printer is
// reset after the cut, so that whatever is sent next prints as it would have before.
TEST(SatExtract, ReceiptLeavesThePrinterAsItFoundIt) {
    const std::string cutThenReset = bytesOf({0x1D, 'V', 'A', 0, 0x1B, '@'});
    for (const char* fixture : {"producao-cpf-descontos.xml", "teste-cnpj-entrega-v008.xml",
                                "producao-sem-consumidor-uma-linha.xml", "cancelamento.xml"}) {
        for (int columns : {48, 32}) {
            const std::string receipt =
                receiptOf(fixture, ExtractKind::Summary, PaperGeometry(columns));
            EXPECT_TRUE(receipt.ends_with(cutThenReset)) << fixture << " " << columns;
            EXPECT_EQ(occurrences(receipt, bytesOf({0x1D, 'V'})), 1u) << fixture;
        }
    }
}

} // namespace
} // namespace vaskor::sat
