#include "PaperRenderer.h"

#include "BarcodeSymbols.h"
#include "CodePageDecoder.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdio>

namespace vaskor::vp {
namespace {

constexpr int kLineSpacing = 30; // 1/6 inch at 203 dpi, the power-on line spacing
constexpr int kCutterFeed = 48;  // paper fed past the head before a feed-and-cut
constexpr int kHriGap = 4;       // between the bars and their human-readable text

std::string Hex(std::string_view bytes) {
    std::string text;
    const std::size_t shown = std::min<std::size_t>(bytes.size(), 16);
    for (std::size_t i = 0; i < shown; ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(bytes[i]));
        text += (i ? " " : "") + std::string(digits);
    }
    return shown < bytes.size() ? text + " ... (" + std::to_string(bytes.size()) + " bytes)" : text;
}

// Data a command carried, as a note shows it: UTF-8 text as it stands, anything else
// (control bytes, bytes of no UTF-8 character) as \xNN, so a note stays one line of text.
std::string Readable(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Sequence character = DecodeUtf8(bytes.substr(at));
        if (character.length > 0 && character.codePoint >= 0x20 && character.codePoint != 0x7F) {
            text += bytes.substr(at, character.length);
            at += character.length;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[at]));
        text += escape;
        ++at;
    }
    return text;
}

const char* ErrorCorrectionName(int level) {
    static const char* const names[] = {"L", "M", "Q", "H"};
    return names[std::clamp(level - 48, 0, 3)];
}

} // namespace

PaperRenderer::PaperRenderer(int paperWidth, PaperLimits limits)
    : paperWidth_(paperWidth), limits_(limits) {
    receipt_.paperWidth = paperWidth_;
}

void PaperRenderer::Print(const Command& c) {
    if (c.kind == CommandKind::SelectCodeTable && !CodePageDecoder::IsKnownTable(c.value)) {
        Note("code table " + std::to_string(c.value) + " not available: PC437 used");
    }
    if (ApplyModeCommand(state_, c)) {
        return;
    }
    switch (c.kind) {
    case CommandKind::Text:
        return AddText(c.data);
    case CommandKind::LineFeed:
        return PrintLine();
    case CommandKind::Initialize:
        line_.clear(); // ESC @ clears the print buffer along with the modes
        lineWidth_ = 0;
        state_ = {};
        return;
    case CommandKind::FeedLines:
        FlushLine();
        return Feed(c.value * kLineSpacing);
    case CommandKind::Cut:
        return Cut(c.value, c.extra);
    case CommandKind::DrawerPulse:
        return Note("drawer pulse on pin " + std::string(c.value & 1 ? "5" : "2"));
    case CommandKind::Barcode:
        return PrintBarcode(c.value, c.data);
    case CommandKind::QrPrint:
        return PrintQrCode();
    case CommandKind::Unknown:
        return Note("unknown command " + Hex(c.data));
    default:
        return; // CR only returns the carriage; FS . and status queries leave the paper alone
    }
}

void PaperRenderer::RecordRaw(std::string_view bytes) {
    const std::size_t room =
        limits_.maxRawBytes - std::min(limits_.maxRawBytes, receipt_.raw.size());
    receipt_.raw.append(bytes.substr(0, room));
    receipt_.rawBytesDropped += bytes.size() - std::min(room, bytes.size());
}

void PaperRenderer::Note(std::string_view text) {
    AppendTranscript("[" + std::string(text) + "]\n");
}

bool PaperRenderer::HasContent() const {
    return !line_.empty() || receipt_.transcript.find_first_not_of('\n') != std::string::npos;
}

Receipt PaperRenderer::TakeUncutReceipt() {
    FlushLine();
    Receipt finished = std::move(receipt_);
    receipt_ = Receipt{};
    receipt_.paperWidth = paperWidth_;
    return finished;
}

Receipt PaperRenderer::Snapshot() const {
    Receipt snapshot = receipt_;
    snapshot.end = ReceiptEnd::AwaitingCut;
    if (!line_.empty()) {
        snapshot.transcript += "[not printed yet, waiting for a line end: " + LineText() + "]\n";
    }
    return snapshot;
}

void PaperRenderer::AddText(std::string_view bytes) {
    const TextModes& modes = state_.text;
    const int glyphWidth = GlyphCache::Cell(modes.font).width * modes.widthScale;
    for (const char32_t character : CodePageDecoder::Decode(bytes, modes.codeTable)) {
        // A line longer than the paper wraps, as it does on the printer. The transcript
        // says so: on the paper a wrapped line looks like two meant ones.
        if (!line_.empty() && lineWidth_ + glyphWidth > paperWidth_) {
            PrintLine();
            Note("wrapped: the line above ran past the paper's edge");
        }
        if (line_.empty()) {
            lineJustification_ = modes.justification;
        }
        line_.push_back({character, modes});
        lineWidth_ += glyphWidth;
    }
}

void PaperRenderer::FlushLine() {
    if (!line_.empty()) {
        PrintLine();
    }
}

std::string PaperRenderer::LineText() const {
    std::string text;
    for (const PlacedGlyph& glyph : line_) {
        text += EncodeUtf8(glyph.character);
    }
    return text;
}

void PaperRenderer::PrintLine() {
    int glyphHeight = 0;
    for (const PlacedGlyph& glyph : line_) {
        glyphHeight = std::max(glyphHeight,
                               GlyphCache::Cell(glyph.modes.font).height * glyph.modes.heightScale);
    }
    const bool blank = line_.empty();
    if (!blank && !receipt_.heightLimitReached) {
        QImage band = NewBand(std::max(kLineSpacing, glyphHeight + kLineSpacing - 24));
        int x = JustifiedLeft(lineWidth_, lineJustification_);
        for (const PlacedGlyph& glyph : line_) {
            BlitGlyph(band, glyph, x, glyphHeight);
            x += GlyphCache::Cell(glyph.modes.font).width * glyph.modes.widthScale;
        }
        AppendBand(std::move(band));
    } else if (blank) {
        Feed(kLineSpacing);
    }
    AppendTranscript(LineText() + "\n");
    line_.clear();
    lineWidth_ = 0;
}

void PaperRenderer::BlitGlyph(QImage& band, const PlacedGlyph& glyph, int x, int bottom) {
    const TextModes& modes = glyph.modes;
    const QImage& cell = glyphs_.Glyph(glyph.character, modes.font, modes.bold);
    const int width = cell.width() * modes.widthScale;
    const int height = cell.height() * modes.heightScale;
    const int top = bottom - height;
    const int visibleWidth = std::min(width, paperWidth_ - x);
    const uchar* cellBits = cell.constBits();
    uchar* bandBits = band.bits();
    for (int y = 0; y < height; ++y) {
        const uchar* source = cellBits + (y / modes.heightScale) * cell.bytesPerLine();
        uchar* target = bandBits + (top + y) * band.bytesPerLine() + x;
        for (int dx = 0; dx < visibleWidth; ++dx) {
            target[dx] = std::min(target[dx], source[dx / modes.widthScale]);
        }
    }
    for (int line = 0; line < modes.underline; ++line) {
        uchar* row = band.scanLine(std::min(bottom + 1 + line, band.height() - 1)) + x;
        std::fill(row, row + std::min(width, paperWidth_ - x), uchar(0));
    }
}

void PaperRenderer::Feed(int dots) {
    if (dots > 0) {
        AppendBand(NewBand(dots));
    }
}

void PaperRenderer::Cut(int mode, int feedDots) {
    FlushLine();
    const bool feedFirst = mode >= 65;
    if (feedFirst) {
        Feed(kCutterFeed + feedDots);
    }
    const bool partial = mode == 1 || mode == 49 || mode == 66 || mode == 98 || mode == 104;
    receipt_.end = partial ? ReceiptEnd::PartialCut : ReceiptEnd::FullCut;
    AppendTranscript(partial ? "-------- partial cut --------\n"
                             : "---------- full cut ----------\n");
    Receipt finished = TakeUncutReceipt();
    if (onReceiptCut) {
        onReceiptCut(std::move(finished));
    }
}

void PaperRenderer::PrintBarcode(int m, std::string_view data) {
    FlushLine();
    const std::string name = SymbologyName(m);
    const SymbolResult result = EncodeBarcode(m, data);
    if (!result.ok) {
        return Note("barcode " + name + " not printed: " + result.error);
    }
    const BarcodeSetup& setup = state_.barcode;
    if (result.symbol.columns * setup.moduleWidth > paperWidth_) {
        return Note("barcode " + name + " not printed: wider than the paper");
    }
    const std::string hri = result.symbol.humanReadable;
    const int barsWidth = result.symbol.columns * setup.moduleWidth;
    const QImage bars = DrawSymbol(result.symbol, setup.moduleWidth, setup.height, 0);
    AppendBand(WithHri(bars, hri, JustifiedLeft(barsWidth, state_.text.justification), barsWidth));
    Note("barcode " + name + " " + Readable(hri.empty() ? data : hri));
}

void PaperRenderer::PrintQrCode() {
    FlushLine();
    const QrSetup& qr = state_.qr;
    const SymbolResult result = EncodeQrCode(qr.data, qr.errorCorrection);
    if (!result.ok) {
        return Note("QR Code not printed: " + result.error);
    }
    if (result.symbol.columns * qr.moduleSize > paperWidth_) {
        return Note("QR Code not printed: wider than the paper");
    }
    // Two modules of white above and below keep the symbol's quiet zone on the paper.
    AppendBand(DrawSymbol(result.symbol, qr.moduleSize, qr.moduleSize, 2));
    Note("QR Code " + std::string(ErrorCorrectionName(qr.errorCorrection)) + " " +
         Readable(qr.data));
}

QImage PaperRenderer::DrawSymbol(const SymbolModules& symbol, int moduleWidth, int moduleHeight,
                                 int quietRows) {
    const int quiet = quietRows * moduleHeight;
    QImage band = NewBand(symbol.rows * moduleHeight + 2 * quiet);
    const int left = JustifiedLeft(symbol.columns * moduleWidth, state_.text.justification);
    for (int row = 0; row < symbol.rows; ++row) {
        uchar* first = band.scanLine(quiet + row * moduleHeight) + left;
        for (int column = 0; column < symbol.columns; ++column) {
            if (symbol.IsDark(row, column)) {
                std::fill_n(first + column * moduleWidth, moduleWidth, uchar(0));
            }
        }
        for (int copy = 1; copy < moduleHeight; ++copy) {
            std::copy_n(first, symbol.columns * moduleWidth,
                        band.scanLine(quiet + row * moduleHeight + copy) + left);
        }
    }
    return band;
}

// The bars with their text above, below or both, centred on the bars.
QImage PaperRenderer::WithHri(const QImage& bars, const std::string& text, int barsLeft,
                              int barsWidth) {
    const BarcodeSetup& setup = state_.barcode;
    if (setup.hriPosition == 0 || text.empty()) {
        return bars;
    }
    const CellSize cell = GlyphCache::Cell(setup.hriFont);
    const int textHeight = cell.height + kHriGap;
    const bool above = setup.hriPosition & 1, below = setup.hriPosition & 2;
    QImage band = NewBand(bars.height() + (above ? textHeight : 0) + (below ? textHeight : 0));
    const int barsTop = above ? textHeight : 0;
    for (int y = 0; y < bars.height(); ++y) {
        std::copy_n(bars.constScanLine(y), paperWidth_, band.scanLine(barsTop + y));
    }
    TextModes modes;
    modes.font = setup.hriFont;
    const std::u32string characters = QString::fromStdString(text).toStdU32String();
    const int width = std::min<int>(characters.size() * cell.width, paperWidth_);
    const int left = std::clamp(barsLeft + (barsWidth - width) / 2, 0, paperWidth_ - width);
    const auto drawAt = [&](int bottom) {
        int x = left;
        for (std::size_t i = 0; i < characters.size() && x + cell.width <= paperWidth_; ++i) {
            BlitGlyph(band, {characters[i], modes}, x, bottom);
            x += cell.width;
        }
    };
    if (above) {
        drawAt(cell.height);
    }
    if (below) {
        drawAt(band.height());
    }
    return band;
}

int PaperRenderer::JustifiedLeft(int contentWidth, Justification justification) const {
    const int room = std::max(0, paperWidth_ - contentWidth);
    switch (justification) {
    case Justification::Center:
        return room / 2;
    case Justification::Right:
        return room;
    default:
        return 0;
    }
}

QImage PaperRenderer::NewBand(int height) const {
    QImage band(paperWidth_, height, QImage::Format_Grayscale8);
    band.fill(255);
    return band;
}

void PaperRenderer::AppendBand(QImage band) {
    if (receipt_.height + band.height() > limits_.maxReceiptHeight) {
        if (!receipt_.heightLimitReached) {
            Note("receipt height limit reached: the rest of this receipt is not printed");
        }
        receipt_.heightLimitReached = true;
        return;
    }
    receipt_.height += band.height();
    if (onBandPrinted) {
        onBandPrinted(band);
    }
    receipt_.bands.push_back(std::move(band));
}

void PaperRenderer::AppendTranscript(std::string_view text) {
    std::string& transcript = receipt_.transcript;
    if (transcript.size() + text.size() <= limits_.maxTranscriptBytes) {
        transcript.append(text);
    }
}

} // namespace vaskor::vp
