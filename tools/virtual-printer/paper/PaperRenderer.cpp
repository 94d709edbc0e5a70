// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/PaperRenderer.h"

#include "support/Utf8.h"
#include "tools/virtual-printer/paper/BarcodeSymbols.h"
#include "tools/virtual-printer/paper/CodePageDecoder.h"

#include <algorithm>
#include <cstdio>

namespace vaskor::vp {
namespace {

constexpr int kTextHeight = 24; // of font A, which the line spacing is measured against
constexpr int kCutterFeed = 48; // paper fed past the head before a feed-and-cut
constexpr int kHriGap = 4;      // between the bars and their human-readable text

// Shows at most the first 16 bytes, as two-digit hex with a space between: 1D 56 41. Longer input
// gets its full byte count appended, so a 20-byte command ends in "... (20 bytes)".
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
    // There is no step in the loop header, because a character may span several bytes. Each pass
    // must move at itself: by the whole character when it is kept, by one byte when it is escaped,
    // so decoding picks up again at the very next byte.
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

// Levels run from 48 to 51, so 49 gives index 1, "M". The clamp keeps other values inside the
// array: 60 would give index 12 and is read as 3, "H".
const char* ErrorCorrectionName(int level) {
    static const char* const names[] = {"L", "M", "Q", "H"};
    return names[std::clamp(level - 48, 0, 3)];
}

} // namespace

PaperRenderer::PaperRenderer(int paperWidth, PaperLimits limits, PrinterModel model,
                             TranscriptForm transcriptForm)
    : paperWidth_(paperWidth), limits_(limits), model_(std::move(model)),
      transcriptForm_(transcriptForm), decoder_(model_.codeTables) {
    receipt_.paperWidth = paperWidth_;
}

// Print asks this before ApplyModeCommand, so setup and data for something the model lacks never
// reach state_. The answer depends on the model alone; the transcript is read only to decide
// whether the note has to be written again.
bool PaperRenderer::PassedOver(const Command& c) {
    const bool qrCode = c.kind == CommandKind::QrModel || c.kind == CommandKind::QrModuleSize ||
                        c.kind == CommandKind::QrErrorCorrection ||
                        c.kind == CommandKind::QrStore || c.kind == CommandKind::QrPrint;
    const bool graphics =
        c.kind == CommandKind::GraphicsStore || c.kind == CommandKind::GraphicsPrint;
    const bool columns = c.kind == CommandKind::ColumnImage;
    // At most one condition can hold, as each tests a different kind of command. Column images are
    // told apart by scaleY: 1 stands for the 24-dot modes, anything else for the 8-dot ones.
    const char* lacking =
        qrCode && !model_.qrCode                                    ? "QR Code (GS ( k)"
        : c.kind == CommandKind::RasterImage && !model_.rasterImage ? "raster image (GS v 0)"
        : graphics && !model_.graphics                              ? "graphics (GS ( L)"
        : columns && c.scaleY == 1 && !model_.columns24             ? "24-dot column image (ESC *)"
        : columns && c.scaleY != 1 && !model_.columns8              ? "8-dot column image (ESC *)"
        : c.kind == CommandKind::Cut && model_.cutter == CutterKind::None ? "cut (GS V)"
                                                                          : nullptr;
    if (lacking == nullptr) {
        return false;
    }
    // The symbol's setup and data go unnoted: its print command says it all.
    if (qrCode && c.kind != CommandKind::QrPrint) {
        return true;
    }
    // The note is built with its brackets and compared to the last non-blank line of the
    // transcript, so a run of ignored commands leaves one note even with empty lines in between.
    // When the transcript has only one line, rfind returns npos, and npos + 1 wraps to 0, the
    // start of that line. An end of npos means there is no text at all yet, so the note is
    // written.
    const std::string note = "[" + std::string(lacking) + " ignored: the " + model_.profile +
                             " printer does not have it]";
    const std::string& transcript = receipt_.transcript;
    const std::size_t end = transcript.find_last_not_of('\n');
    const std::size_t start = end == std::string::npos ? 0 : transcript.rfind('\n', end) + 1;
    if (end == std::string::npos || transcript.compare(start, end + 1 - start, note) != 0) {
        AppendTranscript(note + "\n");
    }
    return true;
}

void PaperRenderer::Print(const Command& c) {
    // The bands of one picture follow each other; anything else between two pictures
    // (a justification, GS ( D) tells them apart.
    const bool picturePart = c.kind == CommandKind::RasterImage ||
                             c.kind == CommandKind::GraphicsStore ||
                             c.kind == CommandKind::GraphicsPrint ||
                             c.kind == CommandKind::ColumnImage || c.kind == CommandKind::LineFeed;
    if (!picturePart) {
        lastPictureNote_ = {};
    }
    if (PassedOver(c)) {
        return;
    }
    if (c.kind == CommandKind::SelectCodeTable && !decoder_.IsKnownTable(c.value)) {
        Note("code table " + std::to_string(c.value) +
             " not available: " + decoder_.FallbackName() + " used");
    }
    if (NotAtLineStart(c) || ApplyModeCommand(state_, c)) {
        return;
    }
    switch (c.kind) {
    case CommandKind::Text:
        return AddText(c.data);
    case CommandKind::LineFeed:
        return PrintLine(state_.lineSpacing);
    case CommandKind::Initialize:
        line_.clear(); // ESC @ clears the print buffer along with the modes
        linePictures_.clear();
        position_ = lineEnd_ = 0;
        state_ = {};
        return;
    case CommandKind::FeedLines:
        FlushLine();
        return Feed(c.value * state_.lineSpacing);
    case CommandKind::FeedDots:
        return PrintLine(c.value);
    case CommandKind::AbsolutePosition:
        return MoveTo(c.value);
    case CommandKind::RelativePosition:
        return MoveTo(position_ + c.value);
    case CommandKind::PrintColour:
    case CommandKind::InternationalSet:
    case CommandKind::SelectKanji:
        return NoteNotDrawn(c);
    case CommandKind::Cut:
        return Cut(c.value, c.extra);
    case CommandKind::DrawerPulse:
        return Note("drawer pulse on pin " + std::string(c.value & 1 ? "5" : "2"));
    case CommandKind::Barcode:
        return PrintBarcode(c.value, c.data);
    case CommandKind::QrPrint:
        return PrintQrCode();
    case CommandKind::RasterImage:
        return PrintPicture(c, "raster image");
    case CommandKind::GraphicsPrint:
        if (state_.graphics.kind != CommandKind::GraphicsStore) {
            return Note("graphics not printed: none stored");
        }
        return PrintPicture(state_.graphics, "graphics");
    case CommandKind::ColumnImage:
        return AddColumnImage(c);
    case CommandKind::BadImage:
        return Note("image not printed: " + c.data);
    case CommandKind::Refused:
        return Note("command refused, its parameters are out of range: " + Hex(c.data) +
                    "; what follows is read as data");
    case CommandKind::Unknown:
        return Note("unknown command " + Hex(c.data));
    default:
        return; // CR only returns the carriage; kanji settings and status leave the paper alone
    }
}

// Modes of text this printer does not draw; printing goes on without them.
void PaperRenderer::NoteNotDrawn(const Command& c) {
    if (c.kind == CommandKind::PrintColour && (c.value & 1)) {
        Note("second colour (ESC r) not drawn: printed in black");
    } else if (c.kind == CommandKind::InternationalSet && c.value != 0) {
        Note("international character set " + std::to_string(c.value) +
             " (ESC R) not drawn: USA used");
    } else if (c.kind == CommandKind::SelectKanji) {
        Note("kanji mode (FS &) not available: bytes read one by one in the code table");
    }
}

bool PaperRenderer::NotAtLineStart(const Command& c) {
    if ((c.kind != CommandKind::LeftMargin && c.kind != CommandKind::PrintAreaWidth) ||
        line_.empty()) {
        return false;
    }
    Note(std::string(c.kind == CommandKind::LeftMargin ? "GS L" : "GS W") +
         " ignored: a line of text waits for its end");
    return true;
}

// Keeps the first maxRawBytes bytes of the receipt and counts the rest. With a limit of 10 and 8
// bytes held, 5 new ones leave room for 2: two are appended and 3 are added to rawBytesDropped.
// The inner min keeps the unsigned subtraction from wrapping below zero.
void PaperRenderer::RecordRaw(std::string_view bytes) {
    const std::size_t room =
        limits_.maxRawBytes - std::min(limits_.maxRawBytes, receipt_.raw.size());
    receipt_.raw.append(bytes.substr(0, room));
    receipt_.rawBytesDropped += bytes.size() - std::min(room, bytes.size());
}

void PaperRenderer::Note(std::string_view text) {
    AppendTranscript("[" + std::string(text) + "]\n");
}

// Blank lines put only newlines into the transcript, so they do not count as content.
bool PaperRenderer::HasContent() const {
    return !line_.empty() || receipt_.transcript.find_first_not_of('\n') != std::string::npos;
}

// Prints a waiting line first, so that it belongs to the receipt being handed over. The new
// receipt starts empty but for its width, while state_ is left alone: fonts, justification and the
// rest carry over to the next receipt.
Receipt PaperRenderer::TakeUncutReceipt() {
    FlushLine();
    Receipt finished = std::move(receipt_);
    receipt_ = Receipt{};
    // The note's offsets point into the transcript just moved away; kept, they could match a
    // position in the new one and cut text out of it.
    lastPictureNote_ = {};
    receipt_.paperWidth = paperWidth_;
    return finished;
}

Receipt PaperRenderer::Snapshot() const {
    Receipt snapshot = receipt_;
    snapshot.end = ReceiptEnd::AwaitingCut;
    if (!line_.empty()) {
        snapshot.transcript +=
            "[not printed yet, waiting for a line end: " + TranscribeLine().text + "]\n";
    }
    return snapshot;
}

void PaperRenderer::AddText(std::string_view bytes) {
    const TextModes& modes = state_.text;
    const int advance = Advance(modes);
    for (const char32_t character : decoder_.Decode(bytes, modes.codeTable)) {
        // A line longer than the print area wraps, as it does on the printer. The transcript
        // says so: on the paper a wrapped line looks like two meant ones. A character wider
        // than the whole area is printed all the same, as far as the paper goes.
        if (position_ > 0 && AreaLeft() + position_ + advance > AreaRight()) {
            PrintLine(state_.lineSpacing);
            Note(AreaRight() - AreaLeft() < paperWidth_
                     ? "wrapped: the line above ran past the print area's edge (GS L, GS W)"
                     : "wrapped: the line above ran past the paper's edge");
        }
        if (line_.empty()) {
            lineJustification_ = modes.justification;
        }
        const int x = AreaLeft() + position_;
        line_.push_back({character, modes, -1, x});
        position_ += advance;
        lineEnd_ = std::max(lineEnd_, x + advance);
    }
}

void PaperRenderer::MoveTo(int position) {
    if (position >= 0 && AreaLeft() + position < AreaRight()) {
        position_ = position;
    }
}

void PaperRenderer::FlushLine() {
    if (!line_.empty()) {
        PrintLine(state_.lineSpacing);
    }
}

LineTranscript PaperRenderer::TranscribeLine() const {
    return Transcribe(line_, transcriptForm_, LineShift());
}

int PaperRenderer::ItemHeight(const PlacedGlyph& item) const {
    return item.picture >= 0 ? linePictures_[std::size_t(item.picture)].height()
                             : GlyphCache::Cell(item.modes.font).height * item.modes.heightScale;
}

// A line is as tall as its tallest glyph or picture and the space the line spacing adds to
// a line of font A; never shorter than the line spacing, nor than what it holds.
// spacing: the dots a line feed moves (ESC 3), or ESC J's.
void PaperRenderer::PrintLine(int spacing) {
    int tallest = 0;
    for (const PlacedGlyph& item : line_) {
        tallest = std::max(tallest, ItemHeight(item));
    }
    const bool blank = line_.empty();
    if (!blank && !receipt_.heightLimitReached) {
        QImage band = NewBand(std::max(spacing, tallest + std::max(0, spacing - kTextHeight)));
        const int shift = LineShift();
        for (const PlacedGlyph& item : line_) {
            if (item.picture >= 0) {
                BlitPicture(band, linePictures_[std::size_t(item.picture)], item.x + shift,
                            tallest);
            } else {
                BlitGlyph(band, item, item.x + shift, tallest);
            }
        }
        // Upside down, ESC { turns each line round; a sender that wants the receipt read the
        // other way up sends its lines last first.
        AppendBand(line_.front().modes.upsideDown ? band.mirrored(true, true) : std::move(band));
    } else if (blank) {
        Feed(spacing);
    }
    // A line of pictures alone (ESC * strips) is told by its picture's note.
    const bool picturesOnly = !blank && std::ranges::all_of(line_, [](const PlacedGlyph& item) {
        return item.picture >= 0;
    });
    if (!picturesOnly) {
        const LineTranscript transcript = TranscribeLine();
        AppendTranscript(transcript.text + "\n" +
                         (transcript.marks.empty() ? "" : transcript.marks + "\n"));
    }
    line_.clear();
    linePictures_.clear();
    position_ = lineEnd_ = 0;
}

// The picture's last row lands just above bottom. Nothing is clipped here, because AddColumnImage
// has already cut the picture to the room left on the line.
void PaperRenderer::BlitPicture(QImage& band, const QImage& picture, int x, int bottom) {
    const int top = bottom - picture.height();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* source = picture.constScanLine(y);
        uchar* target = band.scanLine(top + y) + x;
        for (int dx = 0; dx < picture.width(); ++dx) {
            // Taking the darker value keeps dots already on the band from being erased by the
            // picture's white ones.
            target[dx] = std::min(target[dx], source[dx]);
        }
    }
}

// The dots of a picture as the head prints them: each dot of data scaleX by scaleY dots of
// paper, from left; what falls beyond the paper's edge is not printed.
QImage PaperRenderer::DrawPicture(const Command& picture, int width, int left) const {
    // Each row starts on a new byte, so 10 dots take (10 + 7) / 8 = 2 bytes. Dot 9 is then in the
    // row's second byte under the mask 0x80 >> 1, the highest bit being the leftmost dot. The data
    // must hold extra rows of this size.
    const int rowBytes = (picture.value + 7) / 8;
    QImage drawn(width, picture.extra * picture.scaleY, QImage::Format_Grayscale8);
    drawn.fill(255);
    for (int row = 0; row < picture.extra; ++row) {
        for (int dot = 0; dot < picture.value; ++dot) {
            const auto byte =
                static_cast<uint8_t>(picture.data[std::size_t(row) * rowBytes + dot / 8]);
            if ((byte & (0x80 >> (dot % 8))) == 0) {
                continue;
            }
            const int x = left + dot * picture.scaleX;
            // Zero or negative once x has reached the edge; the loop condition then skips the dot.
            // A dot straddling the edge is drawn in part.
            const int visible = std::min(picture.scaleX, width - x);
            for (int copy = 0; copy < picture.scaleY && visible > 0; ++copy) {
                std::fill_n(drawn.scanLine(row * picture.scaleY + copy) + x, visible, uchar(0));
            }
        }
    }
    return drawn;
}

// GS v 0 and GS ( L 50 print at the start of a line, as wide as the picture and justified
// like text; in standard mode a printer ignores them while a line waits in its buffer.
void PaperRenderer::PrintPicture(const Command& picture, std::string_view what) {
    if (!line_.empty()) {
        return Note(std::string(what) + " not printed: a line of text waits for its end");
    }
    // The full width goes into the note, even where the paper's edge cuts the picture. A picture
    // wider than the paper starts at the left edge, as JustifiedLeft finds no room to share out.
    const int width = picture.value * picture.scaleX;
    const int left = JustifiedLeft(width, state_.text.justification);
    AppendBand(DrawPicture(picture, paperWidth_, left));
    NotePicture(what, width, picture.extra * picture.scaleY);
}

// ESC * joins the line like a glyph, at the print position; the part beyond the paper's
// edge is not printed.
void PaperRenderer::AddColumnImage(const Command& picture) {
    const int width = picture.value * picture.scaleX;
    const int x = AreaLeft() + position_;
    const int visible = std::clamp(paperWidth_ - x, 0, width);
    if (line_.empty()) {
        lineJustification_ = state_.text.justification;
    }
    linePictures_.push_back(DrawPicture(picture, visible, 0));
    line_.push_back({U' ', state_.text, int(linePictures_.size()) - 1, x});
    position_ += visible;
    lineEnd_ = std::max(lineEnd_, x + visible);
    NotePicture("column image", width, picture.extra * picture.scaleY);
}

// Pictures come in many commands (bands, strips): one after another of the same kind and
// width are told in one note, with their height added up.
void PaperRenderer::NotePicture(std::string_view what, int width, int height) {
    std::string& transcript = receipt_.transcript;
    PictureNote& last = lastPictureNote_;
    // The last note can be extended only if it is still the end of the transcript, which is what
    // comparing end with the size checks. Three strips of 384 x 24 with a line feed after each
    // thus become "column image 384 x 72 dots in 3 commands".
    const bool goesOn = last.commands > 0 && last.end == transcript.size() && last.what == what &&
                        last.width == width;
    if (goesOn) {
        // Cuts the old note off, so that the one written below with the new sums takes its place.
        transcript.resize(last.start);
        last.height += height;
        ++last.commands;
    } else {
        last = {std::string(what), width, height, 1, transcript.size(), 0};
    }
    Note(last.what + " " + std::to_string(last.width) + " x " + std::to_string(last.height) +
         " dots" + (last.commands > 1 ? " in " + std::to_string(last.commands) + " commands" : ""));
    last.end = transcript.size();
}

// The right spacing is blank paper after the character; reversed, the character is left
// white in a black cell, spacing included.
void PaperRenderer::BlitGlyph(QImage& band, const PlacedGlyph& glyph, int x, int bottom) {
    const TextModes& modes = glyph.modes;
    const QImage& cell = glyphs_.Glyph(glyph.character, modes.font, modes.bold);
    const int glyphWidth = cell.width() * modes.widthScale;
    const int height = cell.height() * modes.heightScale;
    const int top = bottom - height;
    const int visibleWidth = std::clamp(paperWidth_ - x, 0, Advance(modes));
    const uchar* cellBits = cell.constBits();
    uchar* bandBits = band.bits();
    for (int y = 0; y < height; ++y) {
        const uchar* source = cellBits + (y / modes.heightScale) * cell.bytesPerLine();
        uchar* target = bandBits + (top + y) * band.bytesPerLine() + x;
        for (int dx = 0; dx < visibleWidth; ++dx) {
            const uchar ink = dx < glyphWidth ? source[dx / modes.widthScale] : uchar(255);
            target[dx] = std::min(target[dx], modes.reverse ? uchar(255 - ink) : ink);
        }
    }
    for (int line = 0; line < modes.underline; ++line) {
        uchar* row = band.scanLine(std::min(bottom + 1 + line, band.height() - 1)) + x;
        std::fill_n(row, visibleWidth, uchar(0));
    }
}

// Zero or negative distances append nothing, so no empty band reaches the receipt.
void PaperRenderer::Feed(int dots) {
    if (dots > 0) {
        AppendBand(NewBand(dots));
    }
}

// Prints what waits, feeds if the mode asks for it, then closes the receipt and hands it to
// onReceiptCut. A model without a cutter does not get this far, as PassedOver drops the command.
// Mode 66 with 10 feed dots moves the paper 48 + 10 = 58 dots before the cut.
void PaperRenderer::Cut(int mode, int feedDots) {
    FlushLine();
    const bool feedFirst = mode >= 65;
    if (feedFirst) {
        Feed(kCutterFeed + feedDots);
    }
    const bool asked = mode == 1 || mode == 49 || mode == 66 || mode == 98 || mode == 104;
    // The cutter has the last word over the mode: one that cuts only partially makes a partial cut
    // even for mode 0, and one that cuts only fully makes a full cut for mode 66.
    const bool partial = model_.cutter == CutterKind::PartialOnly ||
                         (asked && model_.cutter != CutterKind::FullOnly);
    // The way the receipt ends and its closing line must be set before TakeUncutReceipt moves the
    // receipt away.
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
    const BarcodeSetup& setup = state_.barcode;
    const Result<SymbolModules> symbol = EncodeBarcode(m, data);
    if (const Result<> fits = symbol ? Fits(symbol->columns * setup.moduleWidth) : symbol.Error();
        !fits) {
        return Note("barcode " + name + " not printed: " + fits.Error().WholeReason());
    }
    const std::string hri = symbol->humanReadable;
    const int barsWidth = symbol->columns * setup.moduleWidth;
    const QImage bars = DrawSymbol(symbol.Value(), setup.moduleWidth, setup.height, 0);
    AppendBand(WithHri(bars, hri, JustifiedLeft(barsWidth, state_.text.justification), barsWidth));
    Note("barcode " + name + " " + Readable(hri.empty() ? data : hri));
}

void PaperRenderer::PrintQrCode() {
    FlushLine();
    const QrSetup& qr = state_.qr;
    const Result<SymbolModules> symbol = EncodeQrCode(qr.data, qr.errorCorrection);
    if (const Result<> fits = symbol ? Fits(symbol->columns * qr.moduleSize) : symbol.Error();
        !fits) {
        return Note("QR Code not printed: " + fits.Error().WholeReason());
    }
    // Two modules of white above and below keep the symbol's quiet zone on the paper.
    AppendBand(DrawSymbol(symbol.Value(), qr.moduleSize, qr.moduleSize, 2));
    Note("QR Code " + std::string(ErrorCorrectionName(qr.errorCorrection)) + " " +
         Readable(qr.data));
}

// Draws every module as a block of moduleWidth by moduleHeight dots. A symbol of 21 rows at 4 x 4
// dots with 2 quiet rows needs 21 * 4 + 2 * 8 = 100 rows of paper. The symbol must not be wider
// than the paper; both callers check that beforehand.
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
        // Only the first dot row of each module row is drawn from the symbol; the others are
        // copies of it.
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
    // The position is read as two bits: 1 is above, 2 below and 3 both. Bars 162 dots high with a
    // 24-dot font then need 162 + 2 * (24 + 4) = 218 rows.
    const bool above = setup.hriPosition & 1, below = setup.hriPosition & 2;
    QImage band = NewBand(bars.height() + (above ? textHeight : 0) + (below ? textHeight : 0));
    const int barsTop = above ? textHeight : 0;
    for (int y = 0; y < bars.height(); ++y) {
        std::copy_n(bars.constScanLine(y), paperWidth_, band.scanLine(barsTop + y));
    }
    // Starts from fresh modes, so the bold, size and underline set for text do not affect the text
    // at the bars.
    TextModes modes;
    modes.font = setup.hriFont;
    const std::u32string characters = QString::fromStdString(text).toStdU32String();
    const int width = std::min<int>(characters.size() * cell.width, paperWidth_);
    // Text wider than the bars is pushed back onto the paper. Bars 200 wide at 376 with a text of
    // 240 give 376 - 20 = 356, which is clamped to 576 - 240 = 336. Width was limited to the
    // paper's just before, so the upper bound cannot fall below 0.
    const int left = std::clamp(barsLeft + (barsWidth - width) / 2, 0, paperWidth_ - width);
    const auto drawAt = [&](int bottom) {
        int x = left;
        for (std::size_t i = 0; i < characters.size() && x + cell.width <= paperWidth_; ++i) {
            BlitGlyph(band, {characters[i], modes}, x, bottom);
            x += cell.width;
        }
    };
    if (above) {
        // The bottom is the cell's height, without the gap, so the gap stays free between the text
        // and the bars. Below the bars, the text ends at the band's last row and the gap lies
        // above it.
        drawAt(cell.height);
    }
    if (below) {
        drawAt(band.height());
    }
    return band;
}

int PaperRenderer::AreaLeft() const {
    return std::min(state_.leftMargin, paperWidth_);
}

int PaperRenderer::AreaRight() const {
    return AreaLeft() + std::min(state_.printAreaWidth, paperWidth_ - AreaLeft());
}

Result<> PaperRenderer::Fits(int width) const {
    if (width <= AreaRight() - AreaLeft()) {
        return Done{};
    }
    return Refused("barcode", width <= paperWidth_ ? "wider than the print area (GS L, GS W)"
                                                   : "wider than the paper");
}

// Within the print area. A line is justified with what it holds, the room that ESC $ and
// ESC \ left in it included.
int PaperRenderer::JustifiedLeft(int contentWidth, Justification justification) const {
    const int room = std::max(0, AreaRight() - AreaLeft() - contentWidth);
    switch (justification) {
    case Justification::Center:
        return AreaLeft() + room / 2;
    case Justification::Right:
        return AreaLeft() + room;
    default:
        return AreaLeft();
    }
}

int PaperRenderer::LineShift() const {
    return JustifiedLeft(lineEnd_ - AreaLeft(), lineJustification_) - AreaLeft();
}

// One byte per dot, 255 for white and 0 for black, which is why the drawing code darkens with min.
QImage PaperRenderer::NewBand(int height) const {
    QImage band(paperWidth_, height, QImage::Format_Grayscale8);
    band.fill(255);
    return band;
}

// A band is taken whole or not at all; one that would pass the height limit is dropped, not
// shortened. The flag makes sure the limit is noted once per receipt.
void PaperRenderer::AppendBand(QImage band) {
    if (receipt_.height + band.height() > limits_.maxReceiptHeight) {
        if (!receipt_.heightLimitReached) {
            Note("receipt height limit reached: the rest of this receipt is not printed");
        }
        receipt_.heightLimitReached = true;
        return;
    }
    receipt_.height += band.height();
    // The callback must see the band before it is moved into the receipt.
    if (onBandPrinted) {
        onBandPrinted(band);
    }
    receipt_.bands.push_back(std::move(band));
}

// Text that does not fit is left out whole, so neither a note nor a UTF-8 character is ever cut in
// the middle. Callers are not told.
void PaperRenderer::AppendTranscript(std::string_view text) {
    std::string& transcript = receipt_.transcript;
    if (transcript.size() + text.size() <= limits_.maxTranscriptBytes) {
        transcript.append(text);
    }
}

} // namespace vaskor::vp
