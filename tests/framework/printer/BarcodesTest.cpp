// SPDX-License-Identifier: MIT
// Barcode data checks, the data each symbology sends and the width of its symbol.

#include "framework/printer/Barcodes.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

struct Case {
    Symbology symbology;
    std::string data;
    std::string sent; // the data as sent, when accepted
    std::string erro; // a part of the refusal, when refused
};

TEST(Barcodes, DataIsCheckedAndSentInTheFormPrintersTake) {
    const std::string max39(255, '7');
    const std::vector<Case> cases = {
        // EAN and UPC: check digits verified when given.
        {Symbology::Ean13, "4006381333931", "4006381333931", ""},
        {Symbology::Ean13, "4006381333932", "", "o certo e 1"},
        {Symbology::Ean13, "40063813339", "", "12 ou 13 digitos; recebeu 11"},
        {Symbology::Ean8, "96385074", "96385074", ""},
        {Symbology::Ean8, "96385075", "", "errado: 5; o certo e 4"},
        {Symbology::UpcA, "036000291452", "036000291452", ""},
        {Symbology::UpcA, "036000291453", "", "o certo e 2"},
        // UPC-E: the 6-, 7- and 8-digit forms and compressible UPC-A numbers all go out as
        // the 12-digit UPC-A number.
        {Symbology::UpcE, "123456", "012345000065", ""},
        {Symbology::UpcE, "0123456", "012345000065", ""},
        {Symbology::UpcE, "01234565", "012345000065", ""},
        {Symbology::UpcE, "01234564", "", "o certo e 5"},
        // Printers read UPC-E in number system 0 only.
        {Symbology::UpcE, "1234565", "", "sistema de numeracao 0"},
        {Symbology::UpcE, "1654321", "", "sistema de numeracao 0"},
        {Symbology::UpcE, "12345600005", "", "sistema de numeracao 0"},
        {Symbology::UpcE, "012345000065", "012345000065", ""},
        {Symbology::UpcE, "01234500006", "012345000065", ""},
        {Symbology::UpcE, "042100005264", "042100005264", ""},
        {Symbology::UpcE, "012345678905", "", "nao pode ser escrito como UPC-E"},
        {Symbology::UpcE, "12345", "", "6 a 8 digitos"},
        // Character sets.
        {Symbology::Code39, "CODE 39-$/+%.", "CODE 39-$/+%.", ""},
        {Symbology::Code39, "A*B", "", "Caractere '*' na posicao 2"},
        {Symbology::Code39, "*CODE39*", "CODE39", ""}, // the printer adds start and stop itself
        {Symbology::Code39, "**", "", "sem dados"},
        {Symbology::Code39, "*AB", "", "Caractere '*' na posicao 1"},
        {Symbology::Code39, max39, max39, ""},
        {Symbology::Code39, max39 + "7", "", "de 1 a 255 caracteres; recebeu 256"},
        {Symbology::Code93, "abc\x7F", "abc\x7F", ""},
        {Symbology::Itf, "0123456789", "0123456789", ""},
        {Symbology::Itf, "12345", "", "par"},
        {Symbology::Itf, "12 4", "", "Caractere de codigo 32 na posicao 3"},
        {Symbology::Codabar, "a40156b", "a40156b", ""},
        {Symbology::Codabar, "A12B34D", "", "Caractere 'B' na posicao 4"},
        {Symbology::Codabar, "AD", "", "de 3 a 255"},
    };
    for (const Case& c : cases) {
        const Result<LinearBarcode> encoded = EncodeBarcode(c.symbology, c.data);
        const std::string label = std::string(SymbologyName(c.symbology)) + " " + c.data;
        if (c.erro.empty()) {
            ASSERT_TRUE(encoded) << label << ": " << encoded.Reason();
            EXPECT_EQ(encoded->data, c.sent) << label;
        } else {
            ASSERT_FALSE(encoded) << label;
            EXPECT_EQ(encoded.Error().cause, Cause::DataRefused) << label;
            EXPECT_NE(encoded.Reason().find(c.erro), std::string::npos)
                << label << ": " << encoded.Reason();
        }
    }
}

// Code 128 counts eleven modules per character (start, codes, data, check) and 13 for the
// stop: 44 digits in set C are 277 modules, 554 dots at width 2.
TEST(Barcodes, SymbolWidthsInModules) {
    const std::vector<std::pair<Symbology, std::string>> known = {
        {Symbology::Ean13, "789123456789"}, {Symbology::UpcA, "12345678901"},
        {Symbology::Ean8, "1234567"},       {Symbology::UpcE, "123456"},
        {Symbology::Itf, "1234567890"},     {Symbology::Code128, std::string(44, '9')},
        {Symbology::Code128, "{A{SaB{1"},   {Symbology::Code93, "AB-1"},
        {Symbology::Code93, "ab\n"},        {Symbology::Code39, "ABC"},
        {Symbology::Code39, "*HELLO-123*"}, {Symbology::Codabar, "A40156B"},
        {Symbology::Codabar, "a1:2d"},
    };
    // Code 93: nine modules per character (start, data, two checks, stop) and a closing
    // bar; a character outside Code 39's 43 takes two, a shift and one of them.
    // Code 39 and Codabar at the widest ratio, wide bars of three modules: a Code 39
    // character (the printer's start and stop too) is 3 wide and 6 narrow, 15; a Codabar
    // digit 2 wide and 5 narrow, 11, a letter or ':' 3 wide and 4 narrow, 13; a narrow gap
    // between characters.
    const std::vector<int> modules = {95,
                                      95,
                                      67,
                                      51,
                                      99,
                                      277,
                                      11 * 6 + 13,
                                      8 * 9 + 1,
                                      10 * 9 + 1,
                                      5 * 15 + 4,
                                      11 * 15 + 10,
                                      2 * 13 + 5 * 11 + 6,
                                      3 * 13 + 2 * 11 + 4};
    for (std::size_t i = 0; i < known.size(); ++i) {
        EXPECT_EQ(EncodeBarcode(known[i].first, known[i].second)->modules, modules[i])
            << known[i].second;
    }
}

TEST(Barcodes, ASymbolWiderThanThePaperIsRefusedWithTheWidestModuleThatFits) {
    const LinearBarcode ean13 = EncodeBarcode(Symbology::Ean13, "789123456789").Value();
    EXPECT_TRUE(CheckBarcodeFits(Symbology::Ean13, ean13, 6, 576)); // 570 dots
    const Result<> narrow = CheckBarcodeFits(Symbology::Ean13, ean13, 5, 384);
    ASSERT_FALSE(narrow);
    EXPECT_EQ(narrow.Error().cause, Cause::DataRefused);
    EXPECT_EQ(narrow.Reason(),
              "EAN13 tem 95 modulos: 475 pontos na largura 5, mais que os 384 do papel; use "
              "largura ate 4");
    const LinearBarcode code128 = EncodeBarcode(Symbology::Code128, std::string(70, '1')).Value();
    EXPECT_NE(
        CheckBarcodeFits(Symbology::Code128, code128, 2, 384).Reason().find("nem na largura 2"),
        std::string::npos);
}

// A printer may draw wide bars at up to three times the narrow ones: Code 39 and Codabar
// are refused when they would not fit at that ratio, and the reply says so.
TEST(Barcodes, WideAndNarrowSymbolsFitAtTheWidestRatio) {
    const struct {
        Symbology symbology;
        std::string data;
        int moduleWidth;
        std::string reply; // empty: it fits
    } cases[] = {
        {Symbology::Code39, "HELLO-123", 5,
         "CODE39 tem 175 modulos (barras largas a 3:1): 875 pontos na largura 5, mais que os "
         "576 do papel; use largura ate 3"},
        {Symbology::Code39, "HELLO-123", 3, ""},
        {Symbology::Codabar, "A123456789012345B", 4,
         "CODABAR tem 207 modulos (barras largas a 3:1): 828 pontos na largura 4, mais que os "
         "576 do papel; use largura ate 2"},
        {Symbology::Codabar, "A123456789012345B", 2, ""},
        {Symbology::Code39, std::string(40, '7'), 2,
         "CODE39 tem 671 modulos (barras largas a 3:1): 1342 pontos na largura 2, mais que os "
         "576 do papel; nao cabe nem na largura 2; use menos dados"},
    };
    for (const auto& c : cases) {
        const Result<> fits = CheckBarcodeFits(
            c.symbology, EncodeBarcode(c.symbology, c.data).Value(), c.moduleWidth, 576);
        EXPECT_EQ(fits ? "" : fits.Reason(), c.reply) << c.data << " " << c.moduleWidth;
    }
}

TEST(Barcodes, UpcEExpandsByItsLastDigit) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0123450", "01200000345"},
        {"0123451", "01210000345"},
        {"0123452", "01220000345"},
        {"0123453", "01230000045"},
        {"0123454", "01234000005"},
        {"0123457", "01234500007"},
        {"012345", ""},
        {"01234a5", ""},
    };
    for (const auto& [upcE, upcA] : cases) {
        EXPECT_EQ(ExpandUpcE(upcE), upcA) << upcE;
    }
}

TEST(BarcodeSetup, ValuesAreBroughtIntoRangeAndSaidSo) {
    const FittedSetup inRange = FitBarcodeSetup(162, 3, 2, 0);
    EXPECT_TRUE(inRange.adjustments.empty());
    EXPECT_EQ(inRange.setup.height, 162);
    const FittedSetup fitted = FitBarcodeSetup(300, 0, -1, 2);
    EXPECT_EQ(fitted.setup.height, 255);
    EXPECT_EQ(fitted.setup.moduleWidth, 2);
    EXPECT_EQ(fitted.setup.hriPosition, 0);
    EXPECT_EQ(fitted.setup.hriFont, 1);
    EXPECT_EQ(fitted.adjustments,
              (std::vector<std::string>{"altura 300 ajustada para 255", "largura 0 ajustada para 2",
                                        "posicao do texto -1 ajustada para 0",
                                        "fonte do texto 2 ajustada para 1"}));
}

} // namespace
} // namespace vaskor
