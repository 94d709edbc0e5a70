// SPDX-License-Identifier: MIT
// The picture decoders (libpng and libjpeg-turbo behind the library's limits) over any
// bytes: a picture is decoded within the sizes and the work allowed, at least as wide as
// the caller asked, and made into dots of the width it says; anything else is refused
// with a reply an operator can read, naming the file.

#include "framework/images/PrintableImage.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>

namespace {

using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;
using namespace vaskor::images;

constexpr std::string_view kName = "fuzz.img";
constexpr int kPaperDots[] = {576, 512, 384}; // 80 and 58 mm paper

bool Readable(std::string_view reply) {
    return !reply.empty() && std::ranges::all_of(reply, [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
}

void CheckRefusal(const vaskor::Failure& failure) {
    Check(failure.cause == vaskor::Cause::DataRefused, "a picture that fails is refused");
    const std::string reason = failure.Reason();
    Check(Readable(reason) && reason.find(kName) != std::string::npos,
          "a refusal is a printable reply that names the file", [&] { return Escaped(reason); });
}

// The decoder on its own: the size the caller is told is the size that comes out, turned
// upright, or a part of it no narrower than the width the caller wants.
void CheckDecoded(std::string_view bytes, int wanted) {
    int toldWidth = 0, toldHeight = 0;
    const vaskor::Result<GreyImage> grey =
        DecodeImage(bytes, kName, [&](int width, int height) -> vaskor::Result<int> {
            Check(toldWidth == 0, "the size is told once");
            toldWidth = width;
            toldHeight = height;
            return std::min(width, wanted);
        });
    if (!grey) {
        CheckRefusal(grey.Error());
        return;
    }
    Check(int64_t(toldWidth) * toldHeight <= kMostSourcePixels, "the size is within the limits");
    Check(grey->width >= std::min(toldWidth, wanted) && grey->width <= toldWidth &&
              grey->height >= 1 && grey->height <= toldHeight,
          "the picture is decoded at least as wide as wanted, and no larger than told", [&] {
              return std::to_string(toldWidth) + "x" + std::to_string(toldHeight) + " told, " +
                     std::to_string(grey->width) + "x" + std::to_string(grey->height) +
                     " decoded, " + std::to_string(wanted) + " wanted";
          });
    Check(grey->pixels.size() == std::size_t(grey->width) * grey->height, "every pixel is there");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    const int paperDots = kPaperDots[input.Byte() % 3];
    const int width = input.Word() % (paperDots + 1);     // 0: the picture's own width
    const int dotsPerRow = input.Byte() % 2 == 0 ? 1 : 3; // ESC * 1 rows are three dots tall
    const std::string_view bytes = input.Rest();
    CheckDecoded(bytes, width == 0 ? paperDots : width);
    const ImageRequest request{width, paperDots, dotsPerRow};
    const vaskor::Result<PrintableImage> image = MakePrintableImage(bytes, kName, request);
    if (!image) {
        CheckRefusal(image.Error());
        return 0;
    }
    Check(image->width >= 1 && image->width <= paperDots && (width == 0 || image->width == width),
          "the picture is as wide as asked, within the paper");
    Check(image->height >= 1 && image->height <= kMostImageHeight, "and no taller than allowed");
    const vaskor::Raster& dots = image->dots.front();
    Check(image->dots.size() == 1 && dots.Width() == image->width && dots.Height() >= 1 &&
              dots.Height() <= (image->height + dotsPerRow - 1) / dotsPerRow + 1,
          "its dots are as wide as the picture, a row for every dotsPerRow of its height");
    return 0;
}
