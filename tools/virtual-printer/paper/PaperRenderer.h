// SPDX-License-Identifier: MIT
#pragma once
// Prints commands onto paper: composes text lines in the selected fonts and sizes,
// draws barcodes, QR Codes and pictures, and hands over a finished receipt at every cut.

#include "framework/base/Result.h"
#include "tools/virtual-printer/paper/BarcodeSymbols.h"
#include "tools/virtual-printer/paper/CodePageDecoder.h"
#include "tools/virtual-printer/paper/GlyphCache.h"
#include "tools/virtual-printer/paper/LineTranscript.h"
#include "tools/virtual-printer/paper/PrinterModel.h"
#include "tools/virtual-printer/paper/PrinterState.h"
#include "tools/virtual-printer/paper/Receipt.h"
#include "tools/virtual-printer/parser/EscPosCommand.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vaskor::vp {

struct PaperLimits {
    int maxReceiptHeight = 32768;             // dots (about 4 m); the rest is not printed
    std::size_t maxTranscriptBytes = 1 << 20; // per receipt
    std::size_t maxRawBytes = 4 << 20;        // per receipt
};

class PaperRenderer {
  public:
    explicit PaperRenderer(int paperWidth = 576, PaperLimits limits = {},
                           PrinterModel model = PrinterModel::Default(),
                           TranscriptForm transcriptForm = TranscriptForm::Text);

    // Every band of paper as it leaves the head, and every receipt as it is cut.
    std::function<void(const QImage& band)> onBandPrinted;
    std::function<void(Receipt receipt)> onReceiptCut;

    void Print(const Command& command);
    void RecordRaw(std::string_view bytes);
    // A bracketed remark in the transcript: what the printer did besides printing.
    void Note(std::string_view text);

    // Something is printed or noted, or a line waits for its end: blank paper fed past a
    // cut is not a receipt.
    bool HasContent() const;
    // Ends the receipt without a cut (the printer is switched off with paper in it).
    Receipt TakeUncutReceipt();
    // The paper printed so far, left in the printer; a line not yet ended is only noted.
    Receipt Snapshot() const;

    const PrinterState& State() const { return state_; }
    int PaperWidth() const { return paperWidth_; }

  private:
    // The note of the last picture printed, while nothing has been written after it.
    struct PictureNote {
        std::string what;
        int width = 0;
        int height = 0;
        int commands = 0;
        std::size_t start = 0; // of the note in the transcript
        std::size_t end = 0;
    };

    // A command the printer being played does not know is passed over, as that printer
    // would, and the transcript says so (once for a run of them); true when it was.
    bool PassedOver(const Command& command);
    void NoteNotDrawn(const Command& command);
    // GS L and GS W take effect at the beginning of a line only; true when this one did not.
    bool NotAtLineStart(const Command& command);
    void AddText(std::string_view bytes);
    // ESC $ and ESC \: a position outside the print area is not taken.
    void MoveTo(int position);
    LineTranscript TranscribeLine() const;
    void PrintLine(int spacing);
    void FlushLine();
    void Feed(int dots);
    void Cut(int mode, int feedDots);
    void PrintBarcode(int m, std::string_view data);
    void PrintQrCode();
    void PrintPicture(const Command& picture, std::string_view what);
    void AddColumnImage(const Command& picture);
    void NotePicture(std::string_view what, int width, int height);
    QImage DrawPicture(const Command& picture, int width, int left) const;
    void BlitPicture(QImage& band, const QImage& picture, int x, int bottom);
    int ItemHeight(const PlacedGlyph& item) const;
    void AppendBand(QImage band);
    void AppendTranscript(std::string_view text);
    void BlitGlyph(QImage& band, const PlacedGlyph& glyph, int x, int bottom);
    // The print area GS L and GS W set, within the paper: where lines start and end.
    int AreaLeft() const;
    int AreaRight() const;
    // Whether a symbol this wide fits the print area; refused with where it does not.
    Result<> Fits(int width) const;
    int JustifiedLeft(int contentWidth, Justification justification) const;
    // Dots the line's justification moves it right by.
    int LineShift() const;
    QImage DrawSymbol(const SymbolModules& symbol, int moduleWidth, int moduleHeight,
                      int quietRows);
    QImage WithHri(const QImage& bars, const std::string& text, int barsLeft, int barsWidth);
    QImage NewBand(int height) const;

    int paperWidth_;
    PaperLimits limits_;
    PrinterModel model_;
    TranscriptForm transcriptForm_;
    CodePageDecoder decoder_;
    PrinterState state_;
    GlyphCache glyphs_;
    std::vector<PlacedGlyph> line_;
    std::vector<QImage> linePictures_;
    PictureNote lastPictureNote_;
    int position_ = 0; // the print position: dots from the start of the print area
    int lineEnd_ = 0;  // dots from the paper's edge to the end of what is on the line
    Justification lineJustification_ = Justification::Left;
    Receipt receipt_;
};

} // namespace vaskor::vp
