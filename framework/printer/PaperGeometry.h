// SPDX-License-Identifier: MIT
#pragma once
// The paper as every layout and width check of the library sees it: the dots a line
// prints, the columns a receipt is laid out in, and the font that gives them.

#include <cstdint>

namespace vaskor {

// The printer's two resident fonts, numbered as ESC M takes them.
enum class Font : uint8_t { A = 0, B = 1 };

// Dots across one character: font A cells are 12 x 24 dots, font B cells 9 x 17.
constexpr int FontDots(Font font) {
    return font == Font::A ? 12 : 9;
}

class PaperGeometry {
  public:
    // The fewest columns a receipt is laid out in, and the narrowest paper that holds them
    // in font B: a smaller value is a mistake (millimetres typed for dots, say).
    static constexpr int kFewestColumns = 32;
    static constexpr int kNarrowestDots = kFewestColumns * FontDots(Font::B); // 288
    // 104 mm at 203 dpi, the printable width of the widest receipt roll (112 mm).
    static constexpr int kWidestDots = 832;

    // What a paper of that many font A columns prints when nothing else is known: 576 dots
    // for 48 (80 mm paper), 384 for 42 and 32 (58 mm).
    static int DotsForColumns(int columns);

    // columns as [Impressora] Colunas gives them, dots within the limits above (values
    // beyond them are taken at the nearest limit). Columns that do not fit the dots even in
    // font B become the columns font B gives there: a narrower receipt reads better than
    // one whose every line wraps.
    PaperGeometry(int columns, int dots);
    explicit PaperGeometry(int columns) : PaperGeometry(columns, DotsForColumns(columns)) {}
    PaperGeometry() : PaperGeometry(48) {}

    int Dots() const { return dots_; }
    int Columns() const { return columns_; }
    // The widest font whose Columns() fit the dots: the font of the receipt's body.
    Font BodyFont() const { return bodyFont_; }
    // Characters a line of the receipt holds in a font: Columns() in the body font, more in
    // a narrower one (font B holds 64 where font A holds 48).
    int ColumnsOf(Font font) const;

    bool operator==(const PaperGeometry&) const = default;

  private:
    int dots_;
    int columns_;
    Font bodyFont_;
};

} // namespace vaskor
