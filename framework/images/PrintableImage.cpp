// SPDX-License-Identifier: MIT
#include "PrintableImage.h"

#include "AreaScaling.h"
#include "Dithering.h"
#include "EscPos.h"
#include "PdfPages.h"

#include <algorithm>
#include <cmath>

namespace vaskor::images {

namespace {

// Lines fed after each page of a PDF: the pages part as sheets would, about 1 cm apart.
constexpr int kFeedAfterPage = 3;

// Each page encoded as a picture as wide as the paper (or the width asked for), then fed.
Result<PrintableImage> printablePdf(std::string_view bytes, std::string_view name,
                                    const ImageRequest& request) {
    const int width = request.width > 0 ? request.width : request.paperDots;
    const Result<std::vector<PdfPage>> pages =
        DrawPdfPages(bytes, name, width, escpos::DotsPerDataRow(request.encoding.command));
    if (!pages) {
        return pages.Error();
    }
    PrintableImage printable{std::string(name), width, 0, {}, int(pages->size())};
    for (const PdfPage& page : pages.Value()) {
        printable.commands += EncodePicture(page.picture, width, page.height, request);
        printable.commands += escpos::FeedLines(kFeedAfterPage);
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
    if (IsPdf(bytes)) {
        return printablePdf(bytes, name, request);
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
                          EncodePicture(decoded.Value(), width, height, request)};
}

std::string EncodePicture(const GreyImage& picture, int width, int height,
                          const ImageRequest& request) {
    // ESC * 1 prints each row of data three dots tall: a third of the rows keeps the shape.
    const int dotsPerRow = escpos::DotsPerDataRow(request.encoding.command);
    const int dataRows = std::max(1, int(std::lround(double(height) / dotsPerRow)));
    // Centred by a white margin on the left, which every printer prints as it is; ESC a
    // would rest on firmware that applies justification to images, and a right margin
    // would only add bytes.
    const int left = (request.paperDots - width) / 2;
    escpos::Raster raster(left + width, dataRows);
    DitherInto(AreaScale(picture, width, dataRows), raster, left);
    return EncodeImage(raster, request.encoding);
}

} // namespace vaskor::images
