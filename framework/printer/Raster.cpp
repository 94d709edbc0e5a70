// SPDX-License-Identifier: MIT
#include "framework/printer/Raster.h"

namespace vaskor {

// Packs dots into one buffer that the pixel methods and the raw rows address alike; callers keep
// coordinates inside it. A width of 9 takes two bytes a row.
Raster::Raster(int width, int height)
    : width_(width), height_(height), rowBytes_((width + 7) / 8),
      bits_(std::size_t(rowBytes_) * height, 0) {}

bool Raster::IsBlack(int x, int y) const {
    return (Row(y)[x / 8] & (0x80 >> (x % 8))) != 0;
}

void Raster::SetBlack(int x, int y) {
    bits_[std::size_t(y) * rowBytes_ + x / 8] |= uint8_t(0x80 >> (x % 8));
}

std::string_view Raster::Rows(int first, int count) const {
    return {reinterpret_cast<const char*>(Row(first)), std::size_t(count) * rowBytes_};
}

} // namespace vaskor
