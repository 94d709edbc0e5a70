// SPDX-License-Identifier: MIT
// A receipt's layout: what the width check lets through, how the text view shows it, and
// the writer that fills it line by line.
#include "framework/receipt/Layout.h"
#include "framework/receipt/LayoutWriter.h"

#include <gtest/gtest.h>

namespace vaskor::receipt {
namespace {

// 42 columns on 58 mm paper: font B (42 columns of 9 dots), which leaves font A 31.
const PaperGeometry kNarrow(42);

TEST(ReceiptLayout, WidthCheckFollowsEachFontsCellsAndEachSymbolsModules) {
    // A version 16 symbol has 17 + 4 * 16 = 81 modules a side, 89 with a margin of four on both
    // sides: 356 dots at module 4 and 445 at module 5. The case of 2332 characters is one more
    // than version 40 holds at level M.
    const std::string payload(426, 'x'); // version 16 at level M: 89 modules with the margin
    TextStyle doubleWidth;
    doubleWidth.size = CharacterSize{2, 1};
    struct Case {
        const char* what;
        Element element;
        const char* refusal; // empty when it fits
    };
    // Code 128 C takes 11 modules each for the start, the check and every pair of digits, and 13
    // for the stop, at two dots a module here: 22 digits give (11 + 121 + 11 + 13) * 2 = 312 dots
    // and 44 give 277 * 2 = 554, past the 384 that the picture cases set as the limit. The
    // double-width line of 21 needs 42 cells where font A has 31.
    const Case cases[] = {
        {"42 of font B", TextLine{std::string(42, 'x'), false, Font::B}, ""},
        {"43 of font B", TextLine{std::string(43, 'x'), false, Font::B}, "Linha"},
        {"31 of font A", TextLine{std::string(31, 'x'), false, Font::A}, ""},
        {"32 of font A", TextLine{std::string(32, 'x'), false, Font::A}, "Linha"},
        {"22 digits: 312 dots", KeyBarcode(std::string(22, '1')), ""},
        {"44 digits: 554 dots", KeyBarcode(std::string(44, '1')), "Codigo de barras"},
        {"21 digits: not set C", KeyBarcode(std::string(21, '1')), "Codigo de barras"},
        {"a double-width line of 21 in font A",
         TextLine{{{std::string(21, 'x'), doubleWidth}}, Font::A, Alignment::Left}, "Linha"},
        {"a picture of 384 dots", Picture{Raster(384, 8)}, ""},
        {"a picture of 385 dots", Picture{Raster(385, 8)}, "Imagem"},
        {"QR module 4: 356 dots", QrSymbol{payload, 4, 49}, ""},
        {"QR module 5: 445 dots", QrSymbol{payload, 5, 49}, "QR Code"},
        {"QR without a module size", QrSymbol{payload, 0, 49}, "QR Code"},
        {"QR past version 40", QrSymbol{std::string(2332, 'x'), 1, 49}, "QR Code"},
        {"QR of no level", QrSymbol{payload, 4, 52}, "QR Code"},
    };
    for (const Case& c : cases) {
        // Each element sits alone in its layout, so a refusal can only be about that element.
        const Result<> fits = CheckWidth(Layout{kNarrow, {c.element}});
        EXPECT_EQ(fits.Ok(), *c.refusal == '\0') << c.what;
        if (!fits) {
            // Only the start of the reason is compared, which leaves the wording after the
            // element's name free.
            EXPECT_TRUE(fits.Reason().starts_with(c.refusal)) << c.what << ": " << fits.Reason();
        }
    }
}

TEST(ReceiptLayout, TextViewPlacesLinesAsOnPaperAndNamesTheSymbols) {
    const Layout layout{PaperGeometry(32),
                        {TextLine{"TOTAL", true, Font::A, Alignment::Center},
                         TextLine{"miudo", false, Font::B, Alignment::Center},
                         TextLine{"esquerda  ", false, Font::A, Alignment::Left},
                         KeyBarcode("1234"), QrSymbol{"dados", 3, 48}, Cut{CutKind::Full}}};
    // Two marks precede the bar: N for the line whose flag is true, B for font B. Centring rounds
    // down, (32 - 5) / 2 = 13 spaces in font A and (42 - 5) / 2 = 18 in font B's narrower cells.
    // Trailing blanks are dropped, and level 48 shows as L.
    EXPECT_EQ(TextView(layout), "N |             TOTAL\n"
                                " B|                  miudo\n"
                                "  |esquerda\n"
                                "  |[Code 128 C] 1234\n"
                                "  |[QR Code L 3] dados\n"
                                "  |[Corte total]\n");
}

TEST(ReceiptLayout, WriterFitsBodyAndSmallPrintToThePaper) {
    struct Case {
        PaperGeometry paper;
        Font body;
        size_t bodyColumns, smallColumns;
    };
    // Font B's cells are three quarters the width of font A's, so 48 columns become 64 and 32
    // become 42. At 42 columns the dots decide: 512 have room for font A with 56 small columns,
    // while the default paper needs font B for the body too, leaving small print no narrower.
    const Case cases[] = {{PaperGeometry(48), Font::A, 48, 64},
                          {PaperGeometry(42), Font::B, 42, 42},
                          {PaperGeometry(32), Font::A, 32, 42},
                          {PaperGeometry(42, 512), Font::A, 42, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper.Dots());
        LayoutWriter writer(c.paper);
        EXPECT_EQ(writer.Columns(Print::Body), c.bodyColumns);
        EXPECT_EQ(writer.Columns(Print::Small), c.smallColumns);
        // One character too many wraps into a second line, which makes the label and value below
        // element 2.
        writer.Text(std::string(c.bodyColumns + 1, 'x'));
        writer.LabelAndValue("Valor aproximado dos tributos", "5,25", false, Print::Small);
        const Layout layout = writer.Finish();
        ASSERT_EQ(layout.elements.size(), 3u);
        const auto& wrapped = std::get<TextLine>(layout.elements[0]);
        EXPECT_EQ(wrapped.font, c.body);
        EXPECT_EQ(wrapped.Text().size(), c.bodyColumns);
        const auto& small = std::get<TextLine>(layout.elements[2]);
        EXPECT_EQ(small.font, Font::B);
        // The label's 29 characters and the value's 4 fit on one line even at 42 columns, and the
        // gap between them is padded to the full width.
        EXPECT_EQ(small.Text().size(), c.smallColumns);
        EXPECT_TRUE(small.Text().ends_with(" 5,25"));
    }
}

// Blocks read apart by one rule: a block with nothing to show adds no second one.
TEST(ReceiptLayout, WriterNeverWritesTwoRulesInARow) {
    LayoutWriter writer(PaperGeometry(48));
    writer.Separator(); // nothing before it: a rule
    writer.Separator();
    writer.Text("bloco");
    writer.Separator();
    writer.Separator();
    // Written although a rule stands just before it: only Separator gives way, so the seven calls
    // leave four lines.
    writer.FullWidth('>');
    writer.Separator(); // a full line of '>' is a rule too
    std::vector<std::string> texts;
    for (const Element& element : writer.Finish().elements) {
        // std::get throws on another kind of element, so this also requires the rules to be lines
        // of text.
        texts.push_back(std::get<TextLine>(element).Text());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(48, '-'), "bloco", std::string(48, '-'),
                                               std::string(48, '>')}));
}

} // namespace
} // namespace vaskor::receipt
