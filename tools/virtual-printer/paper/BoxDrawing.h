// SPDX-License-Identifier: MIT
#pragma once
// Box-drawing characters (single, double and rounded lines) and block elements, drawn as
// lines and blocks that reach the edges of their cell, as a printer's own font draws them:
// rules and table borders then join up from cell to cell and from line to line, which a
// screen font's glyphs, smaller than the cell, would not do.

#include <QImage>
#include <QRect>

namespace vaskor::vp {

// Draws the character in black into cell of the image (white there); false, drawing
// nothing, for a character that is not one of them.
bool DrawBoxDrawing(QImage& image, const QRect& cell, char32_t character);

} // namespace vaskor::vp
