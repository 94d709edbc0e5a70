// SPDX-License-Identifier: MIT
#include "PrintableImage.h"

#include "AreaScaling.h"
#include "Dithering.h"

#include <algorithm>
#include <cmath>

namespace vaskor::images {

Result<> CheckImageWidth(int width, int paperDots) {
    if (width >= 0 && width <= paperDots) {
        return Done{};
    }
    return Refused("Largura " + std::to_string(width) +
                   " invalida; use 0 (a largura da imagem) ou de 1 a " + std::to_string(paperDots) +
                   " pontos");
}

Result<std::pair<int, int>> PrintedSize(int width, int height, const ImageRequest& request,
                                        std::string_view name) {
    const int across = request.width > 0 ? request.width : std::min(width, request.paperDots);
    const int64_t down =
        std::max<int64_t>(1, std::llround(double(height) * across / std::max(width, 1)));
    if (down > kMostImageHeight) {
        return Refused("A imagem " + std::string(name) + " teria " + std::to_string(down) +
                       " pontos de altura na largura de " + std::to_string(across) +
                       "; o limite e " + std::to_string(kMostImageHeight) + " (2 m de papel)");
    }
    return std::pair{across, int(down)};
}

Result<PrintableImage> MakePrintableImage(std::string_view bytes, std::string_view name,
                                          const ImageRequest& request) {
    if (const Result<> width = CheckImageWidth(request.width, request.paperDots); !width) {
        return width.Error();
    }
    std::pair<int, int> size;
    const Result<GreyImage> decoded =
        DecodeImage(bytes, name, [&](int width, int height) -> Result<int> {
            const Result<std::pair<int, int>> printed = PrintedSize(width, height, request, name);
            if (!printed) {
                return printed.Error();
            }
            size = printed.Value();
            return size.first;
        });
    if (!decoded) {
        return decoded.Error();
    }
    const auto [width, height] = size;
    return PrintableImage{std::string(name), width, height,
                          PictureDots(decoded.Value(), width, height, request)};
}

Raster PictureDots(const GreyImage& picture, int width, int height, const ImageRequest& request) {
    const int dataRows = std::max(1, int(std::lround(double(height) / request.dotsPerRow)));
    Raster dots(width, dataRows);
    DitherInto(AreaScale(picture, width, dataRows), dots);
    return dots;
}

} // namespace vaskor::images
