// SPDX-License-Identifier: MIT
#pragma once
// A PDF file's pages as grey pictures of the paper's width, drawn by poppler. A PDF comes
// from outside and poppler reads a great deal of it, so the work is bounded before and
// while it is done: the page count and every page's size are checked before anything is
// drawn, the pictures can take no more paper than a picture may, and drawing gives up
// after a set time.

#include "framework/base/Result.h"
#include "framework/images/ImageDecoder.h"
#include "framework/images/PrintableImage.h"

#include <chrono>
#include <string_view>
#include <vector>

namespace vaskor::images {

// A PDF starts with its header: "%PDF-" and the version.
bool IsPdf(std::string_view bytes);

struct PdfLimits {
    // A receipt, a voucher or a report is a page or a few; more is a document that was
    // never meant for a roll.
    int mostPages = 20;
    // Dots down the paper, for each page and for all of them together.
    int mostHeight = kMostImageHeight;
    // For the whole document: a receipt's pages take milliseconds to draw, so this is
    // reached only by a file made to keep poppler busy.
    std::chrono::milliseconds mostDrawingTime{10'000};
};

struct PdfPage {
    int height = 0;    // dots down the paper
    GreyImage picture; // the width asked for, by height / dotsPerRow rows
};

// Each page scaled so that its width (its crop box, turned as the page says) is width
// dots; a row of the pictures stands for dotsPerRow dots down the paper, as the image
// command prints them. Text and lines are drawn without anti-aliasing, in whole dots
// black or white, for the dithering to leave as they are. name is the file's, for replies.
Result<std::vector<PdfPage>> DrawPdfPages(std::string_view bytes, std::string_view name, int width,
                                          int dotsPerRow, const PdfLimits& limits = {});

} // namespace vaskor::images
