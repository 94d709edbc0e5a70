// SPDX-License-Identifier: MIT
// A laid-out receipt as ESC/POS bytes: one whole job from reset to cut, its text in PC850,
// and each mode sent only when it changes; the printer's profile gives the table's number,
// the QR Code's command and the cut.
#include "ReceiptEncoder.h"

#include "QrCode.h"

#include <gtest/gtest.h>

namespace vaskor::receipt {
namespace {

std::string bytesOf(std::initializer_list<int> values) {
    std::string result;
    for (int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

TEST(ReceiptEncoder, OneJobFromResetToCutWithEachModeSentWhenItChanges) {
    const Layout layout{
        PaperGeometry(48),
        {TextLine{"Ação", true, Font::A, Alignment::Center},
         TextLine{"", false, Font::B, Alignment::Left}, // a blank line changes no mode
         TextLine{"B1", false, Font::B, Alignment::Left},
         TextLine{"B2", false, Font::B, Alignment::Left}, KeyBarcode{"12"}, KeyBarcode{"34"},
         QrSymbol{"q", 5, 50}, TextLine{"A", false, Font::A, Alignment::Center}}};
    const std::string expected =
        bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 2}) +          // reset, no kanji, PC850
        bytesOf({0x1B, 'a', 1, 0x1B, 'E', 1}) + "A\x87\xC6o\n" + // centred, bold; PC850 ç ã
        "\n" +                                                   // blank: no mode sent
        bytesOf({0x1B, 'a', 0, 0x1B, 'M', 1, 0x1B, 'E', 0}) + "B1\n" + "B2\n" +
        bytesOf({0x1B, 'a', 1, 0x1D, 'h', 50, 0x1D, 'w', 2, 0x1D, 'H', 0, 0x1D, 'f', 0}) +
        bytesOf({0x1D, 'k', 73, 3, '{', 'C', 12}) + // the setup once for both
        bytesOf({0x1D, 'k', 73, 3, '{', 'C', 34}) +
        bytesOf({0x1D, '(', 'k', 4, 0, '1', 'A', '2', 0, 0x1D, '(', 'k', 3, 0, '1', 'C', 5}) +
        bytesOf({0x1D, '(', 'k', 3, 0, '1', 'E', 50, 0x1D, '(', 'k', 4, 0, '1', 'P', '0'}) + "q" +
        bytesOf({0x1D, '(', 'k', 3, 0, '1', 'Q', '0'}) + bytesOf({0x1B, 'M', 0}) +
        "A\n" +                                  // already centred
        bytesOf({0x1D, 'V', 'A', 0, 0x1B, '@'}); // feed and cut, then reset
    EXPECT_EQ(EncodeEscPos(layout, PrinterProfile{}), expected);
}

// A printer that numbers PC850 as 1, has no GS ( k and no cutter: the same receipt with its
// table's number, the QR Code as a centred picture, after which the printer is aligned left,
// and a feed to the tear bar.
TEST(ReceiptEncoder, TheProfileGivesTheTableTheQrCodeAndTheCut) {
    PrinterProfile printer;
    printer.tables.Set(CodeTable::PC850, 1);
    printer.qrCode = QrCodeMethod::Picture;
    printer.cutter = Cutter::None;
    const Layout layout{PaperGeometry(32),
                        {TextLine{"ã", false, Font::A, Alignment::Center}, QrSymbol{"q", 5, 50},
                         TextLine{"A", false, Font::A, Alignment::Center}}};
    const std::string encoded = EncodeEscPos(layout, printer);
    const std::string start = bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 1, 0x1B, 'a', 1});
    EXPECT_EQ(encoded.substr(0, start.size() + 2), start + "\xC6\n");
    const Result<std::string> picture = QrCodeCommands(printer, 50, 5, "q", 384, true);
    ASSERT_TRUE(picture);
    const std::string end = bytesOf({0x1B, 'a', 1}) + "A\n" + bytesOf({0x1B, 'd', 4, 0x1B, '@'});
    EXPECT_EQ(encoded, start + "\xC6\n" + picture.Value() + end);
    EXPECT_EQ(encoded.find("\x1D(k"), std::string::npos);

    printer.tables.Set(CodeTable::PC850, std::nullopt); // PC860 stands in for it
    EXPECT_EQ(EncodeEscPos(layout, printer).substr(0, 7),
              bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 3}));
}

} // namespace
} // namespace vaskor::receipt
