// SPDX-License-Identifier: MIT
#pragma once
// A picture of printer dots, as every image command carries it: rows from top to bottom,
// each row packed eight dots a byte with the most significant bit leftmost, 1 for black.
// A row's last byte is padded with white.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vaskor {

class Raster {
  public:
    Raster() = default;
    Raster(int width, int height); // all white

    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowBytes() const { return rowBytes_; }

    bool IsBlack(int x, int y) const;
    void SetBlack(int x, int y);
    const uint8_t* Row(int y) const { return bits_.data() + std::size_t(y) * rowBytes_; }
    // Rows first to first + count - 1, as the bytes of a raster command.
    std::string_view Rows(int first, int count) const;

    bool operator==(const Raster&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    int rowBytes_ = 0;
    std::vector<uint8_t> bits_;
};

} // namespace vaskor
