// SPDX-License-Identifier: MIT
#pragma once
// Character cells of the two printer fonts, drawn once per character with a monospace
// screen font and then copied onto the paper (scaled for double width and height).

#include <QImage>

#include <unordered_map>

namespace vaskor::vp {

struct CellSize {
    int width;
    int height;
};

class GlyphCache {
  public:
    static CellSize Cell(int font) { return font == 1 ? CellSize{9, 17} : CellSize{12, 24}; }

    // A Grayscale8 cell: white background, dark character.
    const QImage& Glyph(char32_t character, int font, bool bold);

    // The character as Glyph draws it, with margin white dots around its cell: whatever
    // a character would draw outside the cell shows there.
    static QImage Draw(char32_t character, int font, bool bold, int margin = 0);

  private:
    std::unordered_map<uint64_t, QImage> cells_;
};

} // namespace vaskor::vp
