// SPDX-License-Identifier: MIT
#include "framework/printer/PaperGeometry.h"

#include <algorithm>

namespace vaskor {

int PaperGeometry::DotsForColumns(int columns) {
    return columns == 48 ? 576 : 384;
}

PaperGeometry::PaperGeometry(int columns, int dots)
    : dots_(std::clamp(dots, kNarrowestDots, kWidestDots)),
      columns_(std::clamp(columns, kFewestColumns, dots_ / FontDots(Font::B))),
      bodyFont_(columns_ * FontDots(Font::A) <= dots_ ? Font::A : Font::B) {}

int PaperGeometry::ColumnsOf(Font font) const {
    return columns_ * FontDots(bodyFont_) / FontDots(font);
}

} // namespace vaskor
