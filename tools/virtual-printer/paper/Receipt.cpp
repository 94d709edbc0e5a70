// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/Receipt.h"

#include <algorithm>
#include <cstring>

namespace vaskor::vp {
namespace {

constexpr int kSideMargin = 32; // 4 mm of unprinted paper on each side at 203 dpi
constexpr int kTopMargin = 16;
constexpr int kCutMarkHeight = 12;
constexpr uchar kCutGray = 96;

void DrawCutMark(QImage& image, ReceiptEnd end) {
    if (end != ReceiptEnd::FullCut && end != ReceiptEnd::PartialCut) {
        return;
    }
    uchar* row = image.scanLine(image.height() - kCutMarkHeight / 2);
    const int width = image.width();
    for (int x = 0; x < width; ++x) {
        // A partial cut leaves a bridge of paper in the middle and is drawn dashed.
        const bool bridge = std::abs(x - width / 2) < 24;
        const bool dash = (x / 8) % 2 == 0;
        if (end == ReceiptEnd::FullCut || (!bridge && dash)) {
            row[x] = kCutGray;
        }
    }
}

} // namespace

QImage Receipt::ToImage() const {
    const int contentHeight = std::max(height, 24);
    QImage image(paperWidth + 2 * kSideMargin, kTopMargin + contentHeight + kCutMarkHeight,
                 QImage::Format_Grayscale8);
    image.fill(255);
    int y = kTopMargin;
    for (const QImage& band : bands) {
        for (int row = 0; row < band.height(); ++row, ++y) {
            std::memcpy(image.scanLine(y) + kSideMargin, band.constScanLine(row), paperWidth);
        }
    }
    DrawCutMark(image, end);
    return image;
}

} // namespace vaskor::vp
