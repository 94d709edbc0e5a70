// SPDX-License-Identifier: MIT
#pragma once
// A PNG or JPEG file made ready for the printer: decoded, scaled to its width in dots,
// dithered, centred on the paper and encoded as the image command chosen. The bytes can be
// sent alone or put at the top of a receipt. A PDF file's pages are made alike, one after
// another, each followed by a feed.

#include "ImageCommands.h"
#include "ImageDecoder.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace vaskor::images {

// Paper a picture may take: 2 m at 203 dpi. Anything taller is a mistake (a width given
// for a narrow, tall picture) that would waste the roll.
inline constexpr int kMostImageHeight = 16000;

struct ImageRequest {
    int width = 0;       // dots across; 0: the picture's own width, at most the paper's,
                         // or the paper's width for the pages of a PDF
    int paperDots = 576; // printable dots across the paper
    escpos::ImageEncoding encoding;

    bool operator==(const ImageRequest&) const = default;
};

struct PrintableImage {
    std::string name; // the file's name, for replies
    int width = 0;    // dots across the paper
    int height = 0;   // dots down the paper, all pages together
    std::string commands;
    int pages = 0; // of a PDF; 0 for a picture
};

// What was printed, for the reply: the file, its pages, its size on paper.
std::string Description(const PrintableImage& image);

// The width asked for is 0 or from 1 to the paper's dots.
Result<> CheckImageWidth(int width, int paperDots);

// The picture's width and height in dots, for a picture of this size: refused when taller
// than kMostImageHeight.
Result<std::pair<int, int>> PrintedSize(int width, int height, const ImageRequest& request,
                                        std::string_view name);

// A decoded picture scaled to width by height dots (down the paper), dithered, centred on
// the paper and encoded: the commands of a PrintableImage.
std::string EncodePicture(const GreyImage& picture, int width, int height,
                          const ImageRequest& request);

// From the file's bytes, a picture or a PDF; name is the file's, for replies.
Result<PrintableImage> MakePrintableImage(std::string_view bytes, std::string_view name,
                                          const ImageRequest& request);

} // namespace vaskor::images
