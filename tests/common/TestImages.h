// SPDX-License-Identifier: MIT
#pragma once
// Pictures for the tests, written at test time with libpng and libjpeg in any of the forms
// the library must read, and the dots of the library's raster bands read back from its
// bytes without any of the library's code.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::test {

// PNG's colour types.
enum PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// A PNG as the file stores it: samples per pixel as the colour type has them (grey; grey
// and alpha; red, green, blue; and alpha; or a palette index), each below 2^bitDepth.
struct PngImage {
    int width = 0;
    int height = 0;
    int colourType = Rgba;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint16_t> samples;
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> paletteAlpha;                  // tRNS of a palette
    std::optional<std::array<uint16_t, 3>> transparent; // tRNS of grey (first) or RGB
};
std::string PngBytes(const PngImage& image);

// 8-bit RGBA, the usual form, from a function of the position.
template <typename Colour> PngImage RgbaPng(int width, int height, Colour colour) {
    PngImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const uint8_t sample : colour(x, y)) {
                image.samples.push_back(sample);
            }
        }
    }
    return image;
}

// A JPEG of 1 (grey), 3 (RGB) or 4 (CMYK) components; an EXIF orientation of 0 writes no
// Exif segment. CMYK is written the way Adobe's programs write it: inverted, with their
// marker.
struct JpegImage {
    int width = 0;
    int height = 0;
    int components = 3;
    std::vector<uint8_t> samples;
    bool progressive = false;
    // Progressive with each band of coefficients in one scan at full precision (no
    // refinement), so that a scan written again is a repeat libjpeg takes without a warning.
    bool fullPrecisionScans = false;
    // How many more times the last scan is written, as a file made to cost time does.
    int repeatsOfLastScan = 0;
    int exifOrientation = 0;
};
std::string JpegBytes(const JpegImage& image);
// Width by height of one colour of 1, 3 or 4 components.
JpegImage FilledJpeg(int width, int height, const std::vector<uint8_t>& colour);

// Dots as a printer gets them.
struct Dots {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> black; // row by row, 1 black
    bool At(int x, int y) const { return black[std::size_t(y) * width + x] != 0; }
};
// The share of black dots in the box from (left, top), width by height.
double BlackShare(const Dots& dots, int left, int top, int width, int height);

// The library's picture in bytes: GS ( D off, ESC a 0, GS v 0 bands, GS ( D on. The bands
// stacked, and how many there were; nothing when the bytes are anything else.
struct RasterBands {
    Dots dots;
    int bands = 0;
    std::size_t largestCommand = 0;
};
std::optional<RasterBands> ReadRasterBands(std::string_view bytes);
// Pictures so made one after another, each followed by the feed bytes: the pages of a PDF.
std::optional<std::vector<RasterBands>> ReadRasterPages(std::string_view bytes,
                                                        std::string_view feed);

} // namespace vaskor::test
