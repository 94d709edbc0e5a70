// SPDX-License-Identifier: MIT
#include "framework/images/PrintableImage.h"

#include "framework/images/AreaScaling.h"
#include "framework/images/Dithering.h"
#include "framework/images/PdfPages.h"

#include <algorithm>
#include <cmath>

namespace vaskor::images {

namespace {

// Each page made into dots as a picture as wide as the paper (or the width asked for).
Result<PrintableImage> printablePdf(std::string_view bytes, std::string_view name,
                                    const ImageRequest& request) {
    // A page has no width in dots of its own to fall back on, so 0 means the whole paper here,
    // unlike in PrintedSize.
    const int width = request.width > 0 ? request.width : request.paperDots;
    const Result<std::vector<PdfPage>> pages = DrawPdfPages(bytes, name, width, request.dotsPerRow);
    if (!pages) {
        return pages.Error();
    }
    PrintableImage printable{std::string(name), width, 0, {}, int(pages->size())};
    for (const PdfPage& page : pages.Value()) {
        // The page's full height is passed, not its picture's rows: PictureDots does the division
        // by dotsPerRow itself.
        printable.dots.push_back(PictureDots(page.picture, width, page.height, request));
        // Counted in dots of paper, so the sum is the length printed even when dotsPerRow makes
        // the rasters shorter.
        printable.height += page.height;
    }
    return printable;
}

} // namespace

std::string Description(const PrintableImage& image) {
    const std::string size =
        std::to_string(image.width) + " x " + std::to_string(image.height) + " pontos";
    if (image.pages == 0) {
        return "Arquivo de imagem " + image.name + " (" + size + ")";
    }
    return "Arquivo PDF " + image.name + " (" + std::to_string(image.pages) +
           (image.pages == 1 ? " pagina, " : " paginas, ") + size + ")";
}

Result<> CheckImageWidth(int width, int paperDots) {
    if (width >= 0 && width <= paperDots) {
        return Done{};
    }
    return Refused("imagem.tamanho", "Largura " + std::to_string(width) +
                                         " invalida; use 0 (a largura da imagem) ou de 1 a " +
                                         std::to_string(paperDots) + " pontos");
}

Result<std::pair<int, int>> PrintedSize(int width, int height, const ImageRequest& request,
                                        std::string_view name) {
    // With no width asked for, a picture 1000 wide on paper of 576 shrinks to 576 and one of 300
    // stays at 300; only an explicit width can enlarge.
    const int across = request.width > 0 ? request.width : std::min(width, request.paperDots);
    // Height in proportion: 1000 by 500 at 576 across gives 288. Working in double avoids overflow
    // of the int product, the inner max avoids division by zero, and the outer one keeps a very
    // flat picture at one dot. The result stays 64-bit until the limit has been checked.
    const int64_t down =
        std::max<int64_t>(1, std::llround(double(height) * across / std::max(width, 1)));
    if (down > kMostImageHeight) {
        return Refused("imagem.tamanho", "A imagem ", Quoted{std::string(name)},
                       " teria " + std::to_string(down) + " pontos de altura na largura de " +
                           std::to_string(across) + "; o limite e " +
                           std::to_string(kMostImageHeight) + " (2 m de papel)");
    }
    return std::pair{across, int(down)};
}

Result<PrintableImage> MakePrintableImage(std::string_view bytes, std::string_view name,
                                          const ImageRequest& request) {
    // Done before the bytes are looked at, so that both the PDF and the picture path can rely on a
    // width from 0 to paperDots.
    if (const Result<> width = CheckImageWidth(request.width, request.paperDots); !width) {
        return width.Error();
    }
    if (IsPdf(bytes)) {
        return printablePdf(bytes, name, request);
    }
    // Filled by the callback while DecodeImage runs, once the source size is known, so a picture
    // that would print too tall is refused before its pixels are decoded. Read only after decoding
    // succeeded.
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
    // The height kept is in dots of paper, while the raster may have fewer rows; pages stays 0,
    // which Description takes as a picture.
    const auto [width, height] = size;
    return PrintableImage{
        std::string(name), width, height, {PictureDots(decoded.Value(), width, height, request)}};
}

Raster PictureDots(const GreyImage& picture, int width, int height, const ImageRequest& request) {
    // Paper dots to data rows: a height of 288 with dotsPerRow 3 gives 96 rows. A height of 1
    // would round to 0, so at least one row is kept.
    const int dataRows = std::max(1, int(std::lround(double(height) / request.dotsPerRow)));
    Raster dots(width, dataRows);
    // Scaling goes to exactly the raster's width and rows, before dithering, so that each grey
    // value decides one printed dot.
    DitherInto(AreaScale(picture, width, dataRows), dots);
    return dots;
}

} // namespace vaskor::images
