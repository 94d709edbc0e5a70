// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/GlyphCache.h"
#include "tools/virtual-printer/paper/CodePageDecoder.h"
#include "tools/virtual-printer/paper/PrinterModel.h"

#include <gtest/gtest.h>

#include <set>

namespace vaskor::vp {
namespace {

// Every character the printer's code tables can print (control characters and undefined
// bytes aside).
std::set<char32_t> PrintableCharacters() {
    std::set<char32_t> characters;
    const CodePageDecoder decoder(PrinterModel::Default().codeTables);
    // Tries all 256 values ESC t can carry, so a table added to the model is covered without a
    // change here.
    for (int table = 0; table < 256; ++table) {
        if (!decoder.IsKnownTable(table)) {
            continue;
        }
        for (int byte = 0x20; byte < 0x100; ++byte) {
            const char32_t c = decoder.Decode(std::string(1, char(byte)), table).at(0);
            // U+FFFD stands for a byte the table leaves undefined; 0x7F and 0x80 to 0x9F are
            // control characters with no glyph to draw.
            if (c != 0xFFFD && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
                characters.insert(c);
            }
        }
    }
    return characters;
}

// Dark dots drawn outside the cell: the part of the character the paper would lose.
int DotsOutsideCell(const QImage& drawn, int margin) {
    int outside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The margin surrounds the cell on all four sides: with a margin of 6, columns 0 to 5
            // and the last six lie outside it.
            const bool inCell = x >= margin && x < drawn.width() - margin && y >= margin &&
                                y < drawn.height() - margin;
            outside += !inCell && drawn.pixelColor(x, y).lightness() < 128;
        }
    }
    return outside;
}

TEST(GlyphCache, EveryPrintableCharacterFitsItsCellInBothFonts) {
    const std::set<char32_t> characters = PrintableCharacters();
    // Guards the loops below, which would pass without drawing anything if the set came back
    // empty.
    ASSERT_GT(characters.size(), 250u);
    ASSERT_TRUE(characters.count(U'_'));
    constexpr int kMargin = 6;
    for (const int font : {0, 1}) {
        for (const bool bold : {false, true}) {
            // Collects the characters that spill over, so one failure names them all for that font
            // and weight instead of stopping at the first.
            std::u32string clipped;
            for (const char32_t c : characters) {
                if (DotsOutsideCell(GlyphCache::Draw(c, font, bold, kMargin), kMargin) > 0) {
                    clipped += c;
                }
            }
            EXPECT_TRUE(clipped.empty()) << "font " << font << (bold ? " bold" : "") << ": "
                                         << QString::fromStdU32String(clipped).toStdString();
        }
    }
}

} // namespace
} // namespace vaskor::vp
