// SPDX-License-Identifier: MIT
#pragma once
// One piece of paper, from one cut to the next: the printed bands, what was printed
// as text, and the bytes that produced it.

#include <QImage>

#include <string>
#include <vector>

namespace vaskor::vp {

// NotCut: the printer stopped with the paper in it. AwaitingCut: the paper so far, saved
// while the printer is quiet; the same receipt is saved again as it goes on.
enum class ReceiptEnd { FullCut, PartialCut, NotCut, AwaitingCut };

struct Receipt {
    int paperWidth = 576;      // printable dots
    std::vector<QImage> bands; // Grayscale8, paperWidth wide, top to bottom
    int height = 0;            // sum of the bands' heights
    std::string transcript;    // UTF-8, one printed line per line, marks in brackets
    std::string raw;           // the bytes received for this receipt (up to a limit)
    std::size_t rawBytesDropped = 0;
    bool heightLimitReached = false;
    ReceiptEnd end = ReceiptEnd::NotCut;

    // The paper as a picture: white margins around the printable width, and the cut
    // drawn at the bottom (a solid line for a full cut, a broken one for a partial cut).
    QImage ToImage() const;
};

} // namespace vaskor::vp
