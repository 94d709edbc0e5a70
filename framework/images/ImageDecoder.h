// SPDX-License-Identifier: MIT
#pragma once
// PNG and JPEG files to the grey picture the printer's dots are made from, through libpng
// and libjpeg-turbo. The size a file declares is checked before any pixel memory is taken.

#include "framework/base/Result.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vaskor::images {

// Stored values, not linearised: dots printed for a share 1 - Y/255 of black look right on
// thermal paper, where a tone-true share would print mid-grey far too dark.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // row by row; 0 black, 255 white, alpha already on white
};

// What a file may declare: a picture larger than this is no logo nor receipt photograph,
// and decoding it would take hundreds of megabytes.
inline constexpr int kMostSourceSide = 30000;
inline constexpr int64_t kMostSourcePixels = 30'000'000;

// Decoding visits every pixel once per pass: once for a sequential JPEG or a plain PNG, once
// per scan of a progressive JPEG, seven times for an interlaced PNG. A progressive
// photograph takes about ten scans; a file may repeat one as often as its bytes allow,
// each time over the whole picture. This is 32 passes over the largest picture allowed:
// far more than any file needs, and about a quarter of a second.
inline constexpr int64_t kMostPixelPasses = 32 * kMostSourcePixels;

// Luminance of RGB stored values, Rec. 601 weights, as the peers and Pillow compute it.
uint8_t Luminance(uint8_t red, uint8_t green, uint8_t blue);
// A pixel of the given luminance and alpha laid over white paper.
uint8_t OnWhite(uint8_t luminance, uint8_t alpha);
// 8-bit RGBA pixels, row by row, as the grey picture they print as.
GreyImage GreyFromRgba(const uint8_t* rgba, int width, int height);

// The caller's answer once the picture's size (upright, as it will print) is known: the
// width it will be scaled to, or a refusal. The decoder may then decode at a reduced size
// that is still at least that wide.
using SizeCheck = std::function<Result<int>(int width, int height)>;

// The size a file declares checked against the limits above.
Result<> CheckDeclaredSize(int64_t width, int64_t height, std::string_view name);

// passes over a picture of this many pixels checked against kMostPixelPasses. kind is
// "JPEG" or "PNG", for the reply.
Result<> CheckDecodingWork(int64_t pixels, int passes, std::string_view kind,
                           std::string_view name);

// The picture upright (JPEG EXIF orientation applied). name is the file's, for replies.
Result<GreyImage> DecodeImage(std::string_view bytes, std::string_view name,
                              const SizeCheck& checkSize);

} // namespace vaskor::images
