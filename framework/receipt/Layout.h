// SPDX-License-Identifier: MIT
#pragma once
// A print job as a list of printed elements, independent of the printer language: text
// lines fitted to the paper and text as a caller gave it, rules, pictures, barcodes, QR
// Codes, feeds, cuts, drawer pulses and the caller's own bytes. A printer language encodes
// it (see PrinterLanguage); a plain-text view shows it the way the paper will.

#include "framework/base/Result.h"
#include "framework/printer/Barcodes.h"
#include "framework/printer/CodeTables.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/printer/PrinterTraits.h"
#include "framework/printer/Raster.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vaskor::receipt {

// The whole receipt, or the summarised one, which leaves out the item lines where the
// document's rules allow it.
enum class ReceiptKind { Complete, Summary };

enum class Alignment { Left, Center, Right };

// Width and height multipliers of the characters, 1 to 8 each.
struct CharacterSize {
    int width = 1;
    int height = 1;

    bool operator==(const CharacterSize&) const = default;
};

// What a run of text sets. In a receipt, whatever it does not set is normal; in a fragment
// (see Framing) it is left as the printer has it, and what it sets is set back to normal
// after the run.
struct TextStyle {
    std::optional<bool> underline;
    std::optional<CharacterSize> size;
    std::optional<bool> bold;
    std::optional<bool> invert; // white on black

    bool operator==(const TextStyle&) const = default;
};

// Only bold set: a receipt's ordinary line.
inline TextStyle Bold(bool bold) {
    TextStyle style;
    style.bold = bold;
    return style;
}

struct TextRun {
    std::string text; // UTF-8
    TextStyle style;

    bool operator==(const TextRun&) const = default;
};

// One line of a receipt, already fitted to the columns the paper gives its font: a double
// width character takes two of them.
struct TextLine {
    std::vector<TextRun> runs;
    Font font = Font::A;
    Alignment alignment = Alignment::Left;

    TextLine() = default;
    TextLine(std::vector<TextRun> runs, Font font, Alignment alignment)
        : runs(std::move(runs)), font(font), alignment(alignment) {}
    // A line of one run, bold or not.
    TextLine(std::string text, bool bold, Font font, Alignment alignment = Alignment::Left)
        : TextLine({{std::move(text), Bold(bold)}}, font, alignment) {}

    std::string Text() const; // the runs' text, one after the other
};

// Text as a caller gave it, line ends and control characters included (UTF-8, or
// Windows-1252 where it is not valid UTF-8), in a code table the printer has: the table is
// switched to when the text needs one.
struct Text {
    std::string text;
    CodeTable table = CodeTable::PC437;
    TextStyle style;
};

// Makes the table the printer's own for what follows, whatever it holds: by the number the
// printer's profile gives it, or by the number given (a page that shows what each number
// selects on this printer).
struct SelectTable {
    CodeTable table = CodeTable::PC437;
    std::optional<int> number;
};

// A line drawn across columns of the font, aligned within the paper.
struct Rule {
    int columns = 0;
    Font font = Font::A;
    Alignment alignment = Alignment::Left;
};

// Dots already made for the paper (scaled and dithered, or line art thresholded). Its rows
// are the printer's rows of picture data, which cover DotsPerPictureRow dots of paper each.
struct Picture {
    Raster raster;
    Alignment alignment = Alignment::Center;
};

// The bar height, module width and human-readable text of the barcodes that follow.
struct BarcodeSettings {
    BarcodeSetup setup;
};

// A linear barcode whose data its symbology takes (EncodeBarcode). In a receipt its setup
// is made when it differs from the last; in a fragment, the setup is sent when given, and the
// module width it was measured with always, since the printer may hold another.
struct Barcode {
    Symbology symbology = Symbology::Code128;
    std::string data; // as callers write it: Code 128 with its code-set selectors ("{C0123")
    BarcodeSetup setup;
    bool setupGiven = true;
    std::optional<Alignment> alignment; // none: where the printer's justification puts it
};

// Model 2.
struct QrSymbol {
    std::string payload;
    int moduleSize = 4;
    int errorCorrection = 49; // 48 to 51: L, M, Q, H
    // None: where the printer's justification puts it, or from the margin as a picture.
    std::optional<Alignment> alignment = Alignment::Center;
};

struct Feed {
    int lines = 1;
};

// The cut asked for; a printer whose cutter makes one kind only makes that one, and one
// without a cutter feeds the paper to its tear bar.
struct Cut {
    CutKind kind = CutKind::Full;
};

struct DrawerPulse {};

// The caller's own printer bytes, sent as they are; what they leave the printer in is not
// known afterwards.
struct RawBytes {
    std::string bytes;
};

// The access key's barcode of a fiscal receipt: Code 128 set C of an even count of digits,
// centred, without human-readable text.
Barcode KeyBarcode(std::string_view digits, int moduleWidth = 2, int height = 50);

using Element = std::variant<TextLine, Text, SelectTable, Rule, Picture, BarcodeSettings, Barcode,
                             QrSymbol, Feed, Cut, DrawerPulse, RawBytes>;

// How the job meets the printer. A receipt starts from the printer's reset state, in its own
// code table, and leaves the printer reset for the next sender; a fragment (one call's worth
// of text, a cut, a barcode) finds the printer as the last sender left it.
enum class Framing { Receipt, Fragment };

struct Layout {
    PaperGeometry paper;
    std::vector<Element> elements;
    Framing framing = Framing::Receipt;
    CodeTable table = CodeTable::PC850; // a receipt's; PC850 holds every Portuguese letter
    // Dots of white between lines; none: the printer's own. 0 makes lines of box drawing
    // characters join into unbroken rules.
    std::optional<int> lineSpacing = std::nullopt;
};

// What goes to the printer at once: every layout whole, one after the other (the copies of
// a receipt, the pages of a document).
struct Job {
    std::vector<Layout> layouts;
};

// Modules across a Code 128 set C symbol of that many digits (an even count).
int Code128SetCModules(size_t digits);

// Done when every line and symbol fits the paper; otherwise Refused with what does not.
Result<> CheckWidth(const Layout& layout);

// One line per element. A three-character gutter marks the style ("N" bold, "B" font B)
// before a '|'; text is placed as on paper (centred lines padded on the left); the
// symbols show as "[Code 128 C] digits" and "[QR Code M 4] payload".
std::string TextView(const Layout& layout);

} // namespace vaskor::receipt
