// SPDX-License-Identifier: MIT
#include "framework/images/ImageDecoder.h"

#include "framework/images/JpegDecoder.h"
#include "framework/images/PngDecoder.h"

namespace vaskor::images {

namespace {

// Recognises a picture's format by its first bytes and holds the grey arithmetic and limit checks
// that decoding relies on. DecodeImage hands the bytes, name and size callback unchanged to the
// matching decoder and returns its answer. Control comes back here from the JPEG decoder, which
// calls CheckDeclaredSize before it asks the callback and CheckDecodingWork while it takes in
// scans. No state is kept between calls.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);
constexpr std::string_view kJpegStart("\xFF\xD8\xFF", 3);

} // namespace

uint8_t Luminance(uint8_t red, uint8_t green, uint8_t blue) {
    // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255; pure red gives
    // 76745 / 1000 = 76.
    return static_cast<uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

uint8_t OnWhite(uint8_t luminance, uint8_t alpha) {
    // Alpha 0 gives 255 whatever the luminance, and alpha 255 keeps the luminance. Black at alpha
    // 128 gives (255 * 127 + 127) / 255 = 127.
    return static_cast<uint8_t>((luminance * alpha + 255 * (255 - alpha) + 127) / 255);
}

GreyImage GreyFromRgba(const uint8_t* rgba, int width, int height) {
    // The cast comes before the multiplication, so the count is not computed in int. The caller
    // must supply four bytes for each of these pixels.
    GreyImage grey{width, height, std::vector<uint8_t>(std::size_t(width) * height)};
    for (std::size_t i = 0; i < grey.pixels.size(); ++i, rgba += 4) {
        grey.pixels[i] = OnWhite(Luminance(rgba[0], rgba[1], rgba[2]), rgba[3]);
    }
    return grey;
}

Result<> CheckDeclaredSize(int64_t width, int64_t height, std::string_view name) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) {
        return Refused("imagem", "A imagem ", Quoted{std::string(name)},
                       " nao tem largura ou altura (" + size + ")");
    }
    // The sides are tested first, so the product is taken only of sides up to 30000 and cannot
    // overflow. 6000 x 5000 is exactly at the limit and passes.
    if (width > kMostSourceSide || height > kMostSourceSide || width * height > kMostSourcePixels) {
        return Refused("imagem", "A imagem ", Quoted{std::string(name)},
                       " de " + size + " e grande demais; o limite e " +
                           std::to_string(kMostSourceSide) + " pixels de lado e " +
                           std::to_string(kMostSourcePixels / 1'000'000) + " milhoes de pixels");
    }
    return Done{};
}

Result<> CheckDecodingWork(int64_t pixels, int passes, std::string_view kind,
                           std::string_view name) {
    if (pixels * passes <= kMostPixelPasses) {
        return Done{};
    }
    // A count of zero pixels has already returned above, so this division is defined. For
    // 10,000,000 pixels it gives 96: 96 passes are accepted and the 97th is refused.
    return Refused("imagem", "A imagem " + std::string(kind) + " ", Quoted{std::string(name)},
                   " pede mais de " + std::to_string(kMostPixelPasses / pixels) +
                       " passadas sobre seus " + std::to_string(pixels) + " pixels; o limite e " +
                       std::to_string(kMostPixelPasses / 1'000'000) +
                       " milhoes de pixels decodificados");
}

Result<GreyImage> DecodeImage(std::string_view bytes, std::string_view name,
                              const SizeCheck& checkSize) {
    if (bytes.starts_with(kPngSignature)) {
        return DecodePng(bytes, name, checkSize);
    }
    if (bytes.starts_with(kJpegStart)) {
        return DecodeJpeg(bytes, name, checkSize);
    }
    return Refused("imagem", "O arquivo ", Quoted{std::string(name)},
                   " nao e uma imagem PNG ou JPEG nem um PDF");
}

} // namespace vaskor::images
