// SPDX-License-Identifier: MIT
#pragma once
// A paper renderer fed through the parser, as the printer feeds it, keeping the receipts it
// cuts: what the paper suites print their byte streams on.

#include "tools/virtual-printer/paper/PaperRenderer.h"
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vaskor::vp::test {

struct Paper {
    explicit Paper(PaperLimits limits = {}, int width = 576,
                   PrinterModel model = PrinterModel::Default(),
                   TranscriptForm form = TranscriptForm::Text)
        : renderer(width, limits, std::move(model), form) {
        renderer.onReceiptCut = [this](Receipt r) { receipts.push_back(std::move(r)); };
    }
    Paper& operator<<(const std::string& bytes) {
        parser.Feed(bytes);
        return *this;
    }
    PaperRenderer renderer;
    std::vector<Receipt> receipts;
    EscPosParser parser{[this](const Command& c, std::string_view raw) {
        renderer.RecordRaw(raw);
        renderer.Print(c);
    }};
};

// The paper printed so far, as one picture of the printable width.
inline QImage Printed(Paper& paper) {
    const Receipt receipt = paper.renderer.TakeUncutReceipt();
    QImage stacked(receipt.paperWidth, std::max(receipt.height, 1), QImage::Format_Grayscale8);
    stacked.fill(255);
    int top = 0;
    for (const QImage& band : receipt.bands) {
        for (int y = 0; y < band.height(); ++y) {
            std::copy_n(band.constScanLine(y), band.width(), stacked.scanLine(top + y));
        }
        top += band.height();
    }
    return stacked;
}

} // namespace vaskor::vp::test
