// SPDX-License-Identifier: MIT
#include "PaperPreview.h"

#include "EscPosParser.h"

#include <cstring>
#include <vector>

namespace vaskor::vp {

namespace {

QImage stacked(const std::vector<QImage>& pieces) {
    int height = 0;
    for (const QImage& piece : pieces) {
        height += piece.height();
    }
    QImage paper(pieces.front().width(), height, QImage::Format_Grayscale8);
    int y = 0;
    for (const QImage& piece : pieces) {
        for (int row = 0; row < piece.height(); ++row, ++y) {
            std::memcpy(paper.scanLine(y), piece.constScanLine(row),
                        std::size_t(piece.bytesPerLine()));
        }
    }
    return paper;
}

} // namespace

QImage PrintedPaper(std::string_view bytes, int paperWidth, const PrinterModel& model) {
    PaperRenderer renderer(paperWidth, {}, model);
    std::vector<QImage> pieces;
    int height = 0;
    const auto keep = [&](const Receipt& receipt) {
        if (height < kTallestPreview) {
            pieces.push_back(receipt.ToImage());
            height += pieces.back().height();
        }
    };
    renderer.onReceiptCut = keep;
    EscPosParser parser([&](const Command& command, std::string_view) { renderer.Print(command); });
    parser.Feed(bytes);
    if (renderer.HasContent() || pieces.empty()) {
        keep(renderer.TakeUncutReceipt());
    }
    return stacked(pieces);
}

} // namespace vaskor::vp
