// Barcode data checks and the exact command each symbology gets.

#include "Barcodes.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

// Compares the encoders' output byte by byte with what the printer must receive, and their
// refusals with fragments of the message. This helper builds the expected barcode command: two
// fixed bytes, the symbology, one length byte, then the data. The symbology tests are tables of
// cases run through one loop, while the QR Code and setup tests check capacity limits, length
// bytes and clamped settings.
std::string command(Symbology symbology, std::string_view data) {
    std::string out = {0x1D, 0x6B, static_cast<char>(symbology), static_cast<char>(data.size())};
    return out + std::string(data);
}

// An empty erro marks a case that must be accepted, and then sent is compared. Otherwise erro is
// searched for in the message and sent is ignored.
struct Case {
    Symbology symbology;
    std::string data;
    std::string sent; // the data as sent, when accepted
    std::string erro; // a part of the refusal, when refused
};

TEST(Barcodes, DataIsCheckedAndSentInTheFormPrintersTake) {
    // The length travels in one byte, so 255 characters is the most it can state; 256 would wrap
    // to 0.
    const std::string max39(255, '7');
    // The check digit weighs digits 3 and 1 alternately from the right: 400638133393 sums to 89,
    // so 1 completes 90. UPC-E 123456 gets a leading 0, expands to 01234500006, sums to 45 and
    // takes 5, giving 012345000065. In Code 128 set C a pair of digits becomes one byte, so 1234
    // is sent as 0x0C 0x22 (12 and 34), and 44 nines as 22 bytes of 99. Positions in messages
    // count from 1, and in bytes: the UTF-8 á is refused at its first byte, 195.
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
        {Symbology::UpcE, "1654321", "165100004324", ""},
        {Symbology::UpcE, "012345000065", "012345000065", ""},
        {Symbology::UpcE, "01234500006", "012345000065", ""},
        {Symbology::UpcE, "042100005264", "042100005264", ""},
        {Symbology::UpcE, "012345678905", "", "nao pode ser escrito como UPC-E"},
        {Symbology::UpcE, "12345", "", "6 a 8 digitos"},
        // Character sets.
        {Symbology::Code39, "CODE 39-$/+%.", "CODE 39-$/+%.", ""},
        {Symbology::Code39, "A*B", "", "Caractere '*' na posicao 2"},
        {Symbology::Code39, max39, max39, ""},
        {Symbology::Code39, max39 + "7", "", "de 1 a 255 caracteres; recebeu 256"},
        {Symbology::Code93, "abc\x7F", "abc\x7F", ""},
        {Symbology::Itf, "0123456789", "0123456789", ""},
        {Symbology::Itf, "12345", "", "par"},
        {Symbology::Itf, "12 4", "", "Caractere de codigo 32 na posicao 3"},
        {Symbology::Codabar, "a40156b", "a40156b", ""},
        {Symbology::Codabar, "A12B34D", "", "Caractere 'B' na posicao 4"},
        {Symbology::Codabar, "AD", "", "de 3 a 255"},
        // Code 128: selectors, functions, literal braces and set C packing.
        {Symbology::Code128,
         "{A\x01"
         "AB",
         "{A\x01"
         "AB",
         ""},
        {Symbology::Code128, "{Aab", "", "'a' na posicao 3 nao e permitido em CODE128 conjunto A"},
        {Symbology::Code128, "{C1234{B{1x", "{C\x0C\x22{B{1x", ""},
        {Symbology::Code128,
         "{C{1"
         "0102",
         "{C{1\x01\x02", ""},
        {Symbology::Code128, "{C12{S", "", "'{S' na posicao 5"},
        {Symbology::Code128, "{Bx{", "", "'{' na posicao 4"},
        {Symbology::Code128, "{B{Z", "", "'{Z' na posicao 3"},
        {Symbology::Code128, "{B", "", "sem dados"},
        {Symbology::Code128, "12345", "{B12345", ""}, // an odd run of digits stays in set B
        {Symbology::Code128, std::string(44, '9'), "{C" + std::string(22, '\x63'), ""},
        {Symbology::Code128, "ol\xC3\xA1", "", "Caractere de codigo 195 na posicao 3"},
    };
    for (const Case& c : cases) {
        const EncodedBarcode encoded = EncodeBarcode(c.symbology, c.data);
        const std::string label = std::string(SymbologyName(c.symbology)) + " " + c.data;
        if (c.erro.empty()) {
            EXPECT_TRUE(encoded.ok) << label << ": " << encoded.erro;
            EXPECT_EQ(encoded.command, command(c.symbology, c.sent)) << label;
        } else {
            EXPECT_FALSE(encoded.ok) << label;
            EXPECT_NE(encoded.erro.find(c.erro), std::string::npos)
                << label << ": " << encoded.erro;
            // A refusal must leave no partial command that a caller could send.
            EXPECT_EQ(encoded.command, "") << label;
        }
    }
}

// The input is the number system digit and six digits, without a check digit, and the result has
// 11 digits, also without one. The last digit says where the zeros go: 0123451 becomes 012 + 1 +
// 0000 + 345, 0123453 becomes 0123 + 00000 + 45, and 0123457 keeps its 7 at the end, after 012345
// and four zeros. A wrong length or a non-digit gives an empty string.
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

TEST(QrCode, CapacityDependsOnLevelAndMode) {
    struct Case {
        int level;
        std::string data;
        bool ok;
    };
    // The first four pairs put a length at the limit beside one just over it. The last two rows
    // hold more than the 1273 bytes level 51 takes, yet pass because digits and the alphanumeric
    // set, which includes the space, pack tighter.
    const std::vector<Case> cases = {
        {48, std::string(7089, '1'), true},    {48, std::string(7090, '1'), false},
        {49, std::string(3391, 'A'), true},    {49, std::string(3392, 'A'), false},
        {50, std::string(1663, 'a'), true},    {50, std::string(1664, 'a'), false},
        {51, std::string(1273, '\xC3'), true}, {51, std::string(1274, 'a'), false},
        {51, std::string(3057, '0'), true},    {51, std::string(1852, ' '), true},
    };
    for (const Case& c : cases) {
        const EncodedBarcode encoded = EncodeQrCode(c.level, 3, c.data);
        EXPECT_EQ(encoded.ok, c.ok) << c.level << " " << c.data.size() << " " << encoded.erro;
    }
}

TEST(QrCode, StoresTheDataWithItsByteCount) {
    // 300 bytes make both length bytes non-zero. The count also covers the three bytes before the
    // data: 303 is 0x012F, sent low byte first as 2F 01.
    const std::string data(300, 'z');
    const EncodedBarcode encoded = EncodeQrCode(51, 16, data);
    ASSERT_TRUE(encoded.ok);
    const std::string store = std::string("\x1D\x28\x6B\x2F\x01\x31\x50\x30", 8) + data;
    EXPECT_NE(encoded.command.find(store), std::string::npos);
    // After the first nine bytes come two commands of eight bytes each, ending in the module size
    // (16 is 0x10) and the level (51 is 0x33). The explicit length 16 is needed because the
    // literal contains zero bytes, which would otherwise end the string early.
    EXPECT_EQ(encoded.command.substr(9, 16), std::string("\x1D\x28\x6B\x03\x00\x31\x43\x10"
                                                         "\x1D\x28\x6B\x03\x00\x31\x45\x33",
                                                         16));
}

TEST(BarcodeSetup, ValuesAreBroughtIntoRangeAndSaidSo) {
    const FittedSetup inRange = FitBarcodeSetup(162, 3, 2, 0);
    EXPECT_EQ(inRange.adjustments, "");
    EXPECT_EQ(inRange.setup.height, 162);
    // Height and font lie above their ranges, width and position below. A width of 0 becomes 2,
    // the lowest accepted, not 1.
    const FittedSetup fitted = FitBarcodeSetup(300, 0, -1, 2);
    EXPECT_EQ(fitted.setup.height, 255);
    EXPECT_EQ(fitted.setup.moduleWidth, 2);
    EXPECT_EQ(fitted.setup.hriPosition, 0);
    EXPECT_EQ(fitted.setup.hriFont, 1);
    // The whole text is compared, so the order of the settings and the separators count too.
    EXPECT_EQ(fitted.adjustments, "altura 300 ajustada para 255, largura 0 ajustada para 2, "
                                  "posicao do texto -1 ajustada para 0, fonte do texto 2 ajustada "
                                  "para 1");
}

} // namespace
} // namespace vaskor
