// SPDX-License-Identifier: MIT
// The virtual printer from bytes to paper: parser and renderer together, on Qt's offscreen
// platform with zint drawing the symbols. Whatever it receives, the printer keeps its
// paper whole: bands as wide as the paper, receipts within their limits, and transcripts
// that are UTF-8 text.

#include "fuzz/FuzzSupport.h"
#include "tools/virtual-printer/paper/PaperRenderer.h"
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <QGuiApplication>

#include <algorithm>
#include <vector>

namespace {

using namespace vaskor::vp;
using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;
using vaskor::fuzz::IsUtf8;

constexpr int kNarrowestPaper = 64; // the widths the printer's --width takes
constexpr int kWidestPaper = 2048;

// UTF-8 whose only control character is the line end.
bool IsText(std::string_view text) {
    return IsUtf8(text) && std::ranges::none_of(text, [](char c) {
               return static_cast<unsigned char>(c) < 0x20 && c != '\n';
           });
}

void CheckReceipt(const Receipt& receipt, int paperWidth, const PaperLimits& limits) {
    Check(receipt.paperWidth == paperWidth, "a receipt is as wide as the paper");
    int height = 0;
    for (const QImage& band : receipt.bands) {
        Check(band.width() == paperWidth && band.height() > 0 &&
                  band.format() == QImage::Format_Grayscale8,
              "every band is a grey strip as wide as the paper");
        height += band.height();
    }
    Check(height == receipt.height, "the receipt is as long as its bands");
    Check(receipt.height <= limits.maxReceiptHeight, "a receipt stops at its height limit");
    Check(receipt.transcript.size() <= limits.maxTranscriptBytes &&
              receipt.raw.size() <= limits.maxRawBytes,
          "a receipt's transcript and bytes stay within their limits");
    Check(IsText(receipt.transcript), "the transcript is UTF-8 text, one line per line",
          [&] { return Escaped(receipt.transcript); });
    const QImage image = receipt.ToImage();
    Check(!image.isNull() && image.height() >= receipt.height,
          "the receipt becomes one picture with all its paper");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    const int paperWidth = kNarrowestPaper + input.Word() % (kWidestPaper - kNarrowestPaper + 1);
    const std::string_view stream = input.Rest();

    // Limits far below the printer's own keep each run short; they are reached all the same.
    const PaperLimits limits{
        .maxReceiptHeight = 4096, .maxTranscriptBytes = 64 << 10, .maxRawBytes = 256 << 10};
    PaperRenderer paper(paperWidth, limits);
    std::vector<Receipt> receipts;
    paper.onReceiptCut = [&](Receipt receipt) { receipts.push_back(std::move(receipt)); };
    EscPosParser parser([&](const Command& command, std::string_view raw) {
        paper.RecordRaw(raw);
        paper.Print(command);
    });
    parser.Feed(stream);
    parser.DropPartialCommand();
    Check(IsText(paper.Snapshot().transcript), "the paper left in the printer reads as text");
    receipts.push_back(paper.TakeUncutReceipt());
    for (const Receipt& receipt : receipts) {
        CheckReceipt(receipt, paperWidth, limits);
    }
    return 0;
}
