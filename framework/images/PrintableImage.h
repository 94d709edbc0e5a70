// SPDX-License-Identifier: MIT
#pragma once
// A PNG or JPEG file made ready for the printer: decoded, scaled to its width in dots and
// dithered into the dots a printer prints, in any printer language; a PDF file's pages
// alike, one picture each. The picture can be printed alone or put at the top of a receipt.

#include "framework/base/Result.h"
#include "framework/images/ImageDecoder.h"
#include "framework/printer/Raster.h"

#include <string>
#include <string_view>
#include <vector>

namespace vaskor::images {

// Paper a picture may take: 2 m at 203 dpi. Anything taller is a mistake (a width given
// for a narrow, tall picture) that would waste the roll.
inline constexpr int kMostImageHeight = 16000;

struct ImageRequest {
    int width = 0;       // dots across; 0: the picture's own width, at most the paper's,
                         // or the paper's width for the pages of a PDF
    int paperDots = 576; // printable dots across the paper
    // Dots of paper down the page one row of the printer's picture data covers (three for
    // ESC * 1): the picture is made with that many times fewer rows, so that it prints in
    // proportion.
    int dotsPerRow = 1;

    bool operator==(const ImageRequest&) const = default;
};

struct PrintableImage {
    std::string name; // the file's name, for replies
    int width = 0;    // dots across the paper
    int height = 0;   // dots down the paper, all pages together
    // One picture, or a PDF's pages: each width across, a row for every dotsPerRow of its
    // height.
    std::vector<Raster> dots;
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

// A decoded picture scaled to width by height dots (down the paper) and dithered: the dots
// of a PrintableImage.
Raster PictureDots(const GreyImage& picture, int width, int height, const ImageRequest& request);

// From the file's bytes, a picture or a PDF; name is the file's, for replies.
Result<PrintableImage> MakePrintableImage(std::string_view bytes, std::string_view name,
                                          const ImageRequest& request);

} // namespace vaskor::images
