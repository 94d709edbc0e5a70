// SPDX-License-Identifier: MIT
// Layouts as ESC/POS bytes. A receipt is one whole job from reset to reset, its text in its
// table, each mode sent only when it changes; a fragment finds the printer as the last
// sender left it, so what it sets it sends, and sets back afterwards. The printer's traits
// give the table's number, the QR Code's command and the cut.
#include "framework/escpos/Encoder.h"

#include "framework/escpos/PrinterCommands.h"
#include "framework/printer/QrCode.h"

#include <gtest/gtest.h>

namespace vaskor::escpos {
namespace {

using namespace receipt;

std::string bytesOf(std::initializer_list<int> values) {
    std::string result;
    for (int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

std::string encode(const Layout& layout, const PrinterTraits& traits = {},
                   const Dialect& dialect = {}) {
    return Language(traits, dialect).Encode({{layout}});
}

TEST(EscPosEncoder, AReceiptRunsFromResetToResetWithEachModeSentWhenItChanges) {
    const Layout layout{
        PaperGeometry(48),
        {TextLine{"Ação", true, Font::A, Alignment::Center},
         TextLine{"", false, Font::B, Alignment::Left}, // a blank line changes no mode
         TextLine{"B1", false, Font::B, Alignment::Left},
         TextLine{"B2", false, Font::B, Alignment::Left}, KeyBarcode("12"), KeyBarcode("34"),
         QrSymbol{"q", 5, 50}, TextLine{"A", false, Font::A, Alignment::Center},
         Cut{CutKind::Full}}};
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
    EXPECT_EQ(encode(layout), expected);
}

// A printer that numbers PC850 as 1, has no GS ( k and no cutter: the same receipt with its
// table's number, the QR Code as a centred picture, after which the printer is aligned left,
// and a feed to the tear bar.
TEST(EscPosEncoder, TheTraitsGiveTheTableTheQrCodeAndTheCut) {
    PrinterTraits printer;
    printer.tables.Set(CodeTable::PC850, 1);
    printer.qrCode = QrCodeMethod::Picture;
    printer.cutter = Cutter::None;
    const Layout layout{PaperGeometry(32),
                        {TextLine{"ã", false, Font::A, Alignment::Center}, QrSymbol{"q", 5, 50},
                         TextLine{"A", false, Font::A, Alignment::Center}, Cut{CutKind::Full}}};
    const std::string encoded = encode(layout, printer);
    const std::string start = bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 1, 0x1B, 'a', 1});
    EXPECT_EQ(encoded.substr(0, start.size() + 2), start + "\xC6\n");
    const int left = (384 - QrSymbolDots("q", 50, 5)) / 2;
    const Result<std::string> picture = QrCodeCommands(printer, {}, 50, 5, "q", 384, left);
    ASSERT_TRUE(picture);
    const std::string end = bytesOf({0x1B, 'a', 1}) + "A\n" + bytesOf({0x1B, 'd', 4, 0x1B, '@'});
    EXPECT_EQ(encoded, start + "\xC6\n" + picture.Value() + end);
    EXPECT_EQ(encoded.find("\x1D(k"), std::string::npos);

    printer.tables.Set(CodeTable::PC850, std::nullopt); // PC860 stands in for it
    EXPECT_EQ(encode(layout, printer).substr(0, 7), bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 3}));
}

// Runs of one line each set what they differ in; after the caller's own bytes nothing is
// taken for granted, the table included.
TEST(EscPosEncoder, RunsOfALineSwitchOnlyWhatChangesAndRawBytesForgetTheModes) {
    TextStyle big;
    big.size = receipt::CharacterSize{2, 2};
    TextStyle inverted;
    inverted.invert = true;
    inverted.underline = true;
    const Layout layout{
        PaperGeometry(48),
        {TextLine{{{"Mesa ", {}}, {"12", big}, {" ok", inverted}}, Font::A, Alignment::Right},
         RawBytes{"\x1B@"}, TextLine{"ã", false, Font::A, Alignment::Right}, Feed{3}}};
    const std::string expected =
        bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 2, 0x1B, 'a', 2}) + "Mesa " +
        bytesOf({0x1D, '!', 0x11}) + "12" + bytesOf({0x1B, '-', 1, 0x1D, '!', 0, 0x1D, 'B', 1}) +
        " ok\n" + "\x1B@" + // everything again after the caller's bytes
        bytesOf({0x1B, 'a', 2,    0x1B, 'M', 0,    0x1C, '.', 0x1B, 't', 2, 0x1B,
                 '-',  0,   0x1D, '!',  0,   0x1B, 'E',  0,   0x1D, 'B', 0}) +
        "\xC6\n" + bytesOf({0x1B, 'd', 3, 0x1B, '@'});
    EXPECT_EQ(encode(layout), expected);
}

// A fragment states every mode it sets and sets it back, selects a table only for text that
// needs one, and gives a barcode the module width it was measured with.
TEST(EscPosEncoder, AFragmentSetsWhatItNeedsAndSetsItBack) {
    TextStyle formatted;
    formatted.underline = false;
    formatted.size = receipt::CharacterSize{2, 1};
    formatted.bold = true;
    const Layout layout{
        PaperGeometry(48),
        {Text{"ok\r\n", CodeTable::PC860, formatted}, Text{"ç", CodeTable::PC860, {}},
         receipt::Barcode{Symbology::Ean8, "1234567", {80, 3, 2, 0}, false, std::nullopt},
         receipt::DrawerPulse{}},
        Framing::Fragment};
    const std::string expected = bytesOf({0x1B, '-', 0, 0x1D, '!', 0x10, 0x1B, 'E', 1}) + "ok\r\n" +
                                 bytesOf({0x1B, 'E', 0, 0x1D, '!', 0, 0x1B, '-', 0}) +
                                 bytesOf({0x1C, '.', 0x1B, 't', 3}) + "\x87" + // PC860 ç
                                 bytesOf({0x1D, 'w', 3, 0x1D, 'k', 68, 7}) + "1234567" +
                                 bytesOf({0x1B, 'p', 0, 25, 250});
    EXPECT_EQ(encode(layout), expected);
}

// Lines that touch (the rules of a ruled table): a receipt's reset sets the spacing back, a
// fragment does so itself.
TEST(EscPosEncoder, ALayoutsLineSpacingIsSetAndSetBack) {
    Layout layout{PaperGeometry(48), {TextLine{"|", false, Font::A}}};
    layout.lineSpacing = 0;
    EXPECT_EQ(encode(layout), bytesOf({0x1B, '@', 0x1C, '.', 0x1B, 't', 2, 0x1B, '3', 0}) + "|\n" +
                                  bytesOf({0x1B, '@'}));
    layout.framing = Framing::Fragment;
    EXPECT_EQ(encode(layout), bytesOf({0x1B, '3', 0, 0x1B, 'a', 0, 0x1B, 'M', 0, 0x1B, 'E', 0}) +
                                  "|" + bytesOf({0x1B, 'E', 0}) + "\n" + bytesOf({0x1B, '2'}));
}

} // namespace
} // namespace vaskor::escpos
