// SPDX-License-Identifier: MIT
#include "framework/escpos/Encoder.h"

#include "framework/escpos/EscPos.h"
#include "framework/escpos/PrinterCommands.h"
#include "framework/escpos/Status.h"
#include "framework/printer/QrCode.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace vaskor::escpos {

namespace {

using receipt::Alignment;
using receipt::Framing;
using receipt::TextStyle;

// Turns a job's layouts into ESC/POS bytes and passes status queries on to the printer.
// Language::Encode makes a fresh Encoder for each layout and visits the elements in order; each
// overload appends to one byte string and Finish hands it over. The Encoder keeps a record of the
// printer's modes, so a command goes out where the wanted mode is not known to hold, and code that
// sends mode bytes directly has to update that record too. A receipt runs between two resets,
// while a fragment starts with nothing known and undoes the styles it sets.
Justification justificationOf(Alignment alignment) {
    switch (alignment) {
    case Alignment::Center:
        return Justification::Center;
    case Alignment::Right:
        return Justification::Right;
    case Alignment::Left:
        break;
    }
    return Justification::Left;
}

// The cast matters where char is signed: byte 0xC4 would compare as a negative number and never
// reach 0x80. The code tables agree below 0x80, so text without such bytes prints the same
// whichever of them is selected.
bool beyondAscii(std::string_view bytes) {
    return std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The picture moved right by left white dots.
Raster withMargin(const Raster& raster, int left) {
    if (left <= 0) {
        return raster;
    }
    // The copy is widened by the margin, so no dot is cut off: a 100-dot raster with left = 50
    // becomes 150 dots wide.
    Raster placed(left + raster.Width(), raster.Height());
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            if (raster.IsBlack(x, y)) {
                placed.SetBlack(left + x, y);
            }
        }
    }
    return placed;
}

// On 576-dot paper a 200-dot picture leaves 376 dots: 188 for Center, 376 for Right, 0 for Left. A
// picture wider than the paper gets no margin rather than a negative one.
int marginFor(int width, int paperDots, Alignment alignment) {
    const int rest = std::max(0, paperDots - width);
    return alignment == Alignment::Center ? rest / 2 : alignment == Alignment::Right ? rest : 0;
}

// The modes of the printer as far as the bytes so far tell. A receipt starts from those ESC @
// leaves; a fragment from none known, so whatever it sets is sent.
struct Modes {
    std::optional<Justification> justification;
    std::optional<Font> font;
    std::optional<bool> underline;
    std::optional<receipt::CharacterSize> size;
    std::optional<bool> bold;
    std::optional<bool> invert;
    std::optional<CodeTable> table;
    std::optional<BarcodeSetup> barcode;

    // The values are positional and must follow the order of the fields. Table and barcode setup
    // stay unknown because the reset brings back the printer's own, which this code cannot tell.
    static Modes AfterReset() {
        return {Justification::Left, Font::A,     false, receipt::CharacterSize{}, false, false,
                std::nullopt,        std::nullopt};
    }
};

// Sends a command only where the mode it sets is not known to hold already.
template <typename Value, typename Command>
void setMode(std::string& bytes, std::optional<Value>& known, const Value& wanted,
             Command command) {
    // An empty optional differs from every value, so an unknown mode is always sent.
    if (known != wanted) {
        bytes += command(wanted);
    }
    known = wanted;
}

class Encoder {
  public:
    Encoder(const PrinterTraits& traits, const Dialect& dialect, const receipt::Layout& layout)
        : traits_(traits), dialect_(dialect), paperDots_(layout.paper.Dots()),
          receipt_(layout.framing == Framing::Receipt),
          lineTable_(traits.tables.Serving(layout.table)) {
        // The reset must come before anything else, since it would wipe out a table or line
        // spacing selected earlier. AfterReset leaves the table unknown, and selectTable then
        // fills it in.
        if (receipt_) {
            bytes_ = Initialize();
            modes_ = Modes::AfterReset();
            selectTable(lineTable_);
        }
        if (layout.lineSpacing) {
            bytes_ += LineSpacing(*layout.lineSpacing);
        }
        // Tells Finish to send the default spacing after a fragment that set its own.
        restoreSpacing_ = layout.lineSpacing && !receipt_;
    }

    void operator()(const receipt::TextLine& line) {
        // A blank line looks the same in any mode: it changes none.
        if (!line.Text().empty()) {
            justify(line.alignment);
            setMode(bytes_, modes_.font, line.font, SelectFont);
            for (const receipt::TextRun& run : line.runs) {
                // inLineTable runs before styled starts, so a table switch it needs lands ahead of
                // the style commands and the text.
                styled(run.style, inLineTable(run.text));
            }
        }
        bytes_ += '\n';
    }

    // Unlike a TextLine, this adds no line feed and sets neither justification nor font, so the
    // text continues wherever the printer is.
    void operator()(const receipt::Text& text) {
        const std::string bytes = TranscodeToTable(text.text, text.table);
        if (beyondAscii(bytes) && modes_.table != text.table) {
            selectTable(text.table);
        }
        styled(text.style, bytes);
    }

    void operator()(const receipt::SelectTable& select) {
        if (select.number) {
            // An explicit number is sent as given, bypassing the printer's table list, while the
            // record takes the table named with it. Later text is compared against that table.
            bytes_ += CancelKanji() + SelectCodeTable(static_cast<uint8_t>(*select.number));
            modes_.table = select.table;
        } else {
            selectTable(select.table);
        }
    }

    void operator()(const receipt::Rule& rule) {
        justify(rule.alignment);
        setMode(bytes_, modes_.font, rule.font, SelectFont);
        // The empty style turns off whatever an earlier text left on in a receipt and sends
        // nothing in a fragment.
        styled({}, inLineTable(repeated(rule.columns)));
        bytes_ += '\n';
    }

    void operator()(const receipt::Picture& picture) {
        // The alignment is built into the picture as white dots, because EncodeImage sets the
        // printer to left before the data.
        const int left = marginFor(picture.raster.Width(), paperDots_, picture.alignment);
        bytes_ += EncodeImage(withMargin(picture.raster, left), dialect_.image);
        modes_.justification = Justification::Left; // the image commands leave it so
    }

    void operator()(const receipt::BarcodeSettings& settings) {
        bytes_ += ConfigureBarcode(settings.setup);
        modes_.barcode = settings.setup;
    }

    void operator()(const receipt::Barcode& barcode) {
        if (barcode.alignment) {
            justify(*barcode.alignment);
        }
        if (receipt_) {
            // The setup is compared as a whole: one changed field sends all four commands again.
            setMode(bytes_, modes_.barcode, barcode.setup, ConfigureBarcode);
        } else {
            if (barcode.setupGiven) {
                bytes_ += ConfigureBarcode(barcode.setup);
            }
            // In a fragment the module width is sent even when no setup was given; height, text
            // position and text font then stay as the printer has them.
            bytes_ += BarcodeModuleWidth(barcode.setup.moduleWidth);
        }
        const Result<LinearBarcode> symbol = EncodeBarcode(barcode.symbology, barcode.data);
        if (!symbol) {
            // A refusal leaves Encode as an exception, so the caller gets no half-built job.
            throw std::logic_error(symbol.Reason());
        }
        bytes_ += Barcode(static_cast<uint8_t>(barcode.symbology), symbol->data);
    }

    // The layout measured the symbol by the rule every QR Code is measured by, so it is
    // never refused here. A picture of it leaves the printer aligned left.
    void operator()(const receipt::QrSymbol& qr) {
        // A native symbol is aligned by ESC a like text. Otherwise it is printed as a picture,
        // whose alignment has to become a left margin worked out from the symbol's width in dots.
        const bool native = traits_.qrCode == QrCodeMethod::Native;
        int left = 0;
        if (qr.alignment && native) {
            justify(*qr.alignment);
        } else if (qr.alignment) {
            left = marginFor(QrSymbolDots(qr.payload, qr.errorCorrection, qr.moduleSize),
                             paperDots_, *qr.alignment);
        }
        const Result<std::string> symbol = QrCodeCommands(
            traits_, dialect_, qr.errorCorrection, qr.moduleSize, qr.payload, paperDots_, left);
        if (!symbol) {
            throw std::logic_error(symbol.Reason());
        }
        bytes_ += symbol.Value();
        if (!native) {
            modes_.justification = Justification::Left;
        }
    }

    void operator()(const receipt::Feed& feed) { bytes_ += FeedLines(feed.lines); }
    void operator()(const receipt::Cut& cut) { bytes_ += CutCommands(traits_.cutter, cut.kind); }
    void operator()(const receipt::DrawerPulse&) { bytes_ += escpos::DrawerPulse(dialect_.drawer); }

    // With every mode forgotten, the next text line in a receipt sends its justification, font,
    // table and styles again, even if they equal the earlier ones.
    void operator()(const receipt::RawBytes& raw) {
        bytes_ += raw.bytes;
        modes_ = {}; // the caller's bytes may have changed any of them
    }

    // A receipt's reset sets the spacing back too.
    std::string Finish() {
        if (receipt_) {
            bytes_ += Initialize();
        } else if (restoreSpacing_) {
            bytes_ += DefaultLineSpacing();
        }
        // Moves the bytes out, so call it once, after the last element.
        return std::move(bytes_);
    }

  private:
    static std::string repeated(int columns) {
        std::string line;
        for (int i = 0; i < columns; ++i) {
            // One character but three bytes in UTF-8, hence the appending loop. Zero or fewer
            // columns give an empty string.
            line += "─";
        }
        return line;
    }

    // The lines' text in the layout's table, switched to where the printer may be in
    // another (after the caller's own bytes, or in a fragment) and the text needs it.
    std::string inLineTable(std::string_view text) {
        // Transcoding comes first because the bytes decide whether a fragment needs the switch:
        // "abc" sends none, "é" does when the table is not known to be selected.
        std::string bytes = TranscodeToTable(text, lineTable_);
        if (modes_.table != lineTable_ && (receipt_ || beyondAscii(bytes))) {
            selectTable(lineTable_);
        }
        return bytes;
    }

    void selectTable(CodeTable table) {
        bytes_ += SelectTable(traits_.tables, table);
        modes_.table = table;
    }

    void justify(Alignment alignment) {
        setMode(bytes_, modes_.justification, justificationOf(alignment), Justify);
    }

    // In a receipt what the style leaves out is normal; in a fragment it is left alone, and
    // what the style sets is set back to normal after the text.
    void styled(const TextStyle& style, const std::string& bytes) {
        const TextStyle wanted = receipt_ ? normalUnlessSet(style) : style;
        if (!receipt_) {
            // restore records all four modes as normal, even those the style left out. Forgetting
            // them here makes an explicit bold = false still send ESC E 0.
            modes_.underline.reset();
            modes_.size.reset();
            modes_.bold.reset();
            modes_.invert.reset();
        }
        applyStyle(wanted);
        bytes_ += bytes;
        if (!receipt_) {
            restore(style);
        }
    }

    static TextStyle normalUnlessSet(const TextStyle& style) {
        // With all four filled in, applyStyle checks each one, so bold from the previous run is
        // switched off when this run does not mention it.
        return {style.underline.value_or(false), style.size.value_or(receipt::CharacterSize{}),
                style.bold.value_or(false), style.invert.value_or(false)};
    }

    void applyStyle(const TextStyle& style) {
        if (style.underline) {
            setMode(bytes_, modes_.underline, *style.underline, Underline);
        }
        if (style.size) {
            setMode(bytes_, modes_.size, *style.size, [](const receipt::CharacterSize& size) {
                return escpos::CharacterSize(size.width, size.height);
            });
        }
        if (style.bold) {
            setMode(bytes_, modes_.bold, *style.bold, Bold);
        }
        if (style.invert) {
            setMode(bytes_, modes_.invert, *style.invert, Reverse);
        }
    }

    // Undoes just what the style set: bold alone gives ESC E 1, the text, ESC E 0, and the other
    // modes are not touched.
    void restore(const TextStyle& style) {
        if (style.invert) {
            bytes_ += Reverse(false);
        }
        if (style.bold) {
            bytes_ += Bold(false);
        }
        if (style.size) {
            bytes_ += escpos::CharacterSize(1, 1);
        }
        if (style.underline) {
            bytes_ += Underline(false);
        }
        modes_.underline = modes_.bold = modes_.invert = false;
        modes_.size = receipt::CharacterSize{};
    }

    // Held by reference, so the Encoder must not outlive the Language that made it.
    const PrinterTraits& traits_;
    const Dialect& dialect_;
    int paperDots_;
    bool receipt_;
    bool restoreSpacing_ = false;
    CodeTable lineTable_; // the layout's, or the one that stands in for it on this printer
    Modes modes_;
    std::string bytes_;
};

} // namespace

Language::Language(PrinterTraits traits, Dialect dialect)
    : traits_(std::move(traits)), dialect_(dialect) {}

std::string Language::Encode(const receipt::Job& job) const {
    std::string bytes;
    for (const receipt::Layout& layout : job.layouts) {
        Encoder encoder(traits_, dialect_, layout);
        for (const receipt::Element& element : layout.elements) {
            // The encoder is passed as an lvalue, so its bytes and modes carry over from one
            // element to the next.
            std::visit(encoder, element);
        }
        bytes += encoder.Finish();
    }
    return bytes;
}

Result<bool> Language::AskStatus(Transport& port, StatusQuery query,
                                 std::chrono::milliseconds timeout) const {
    // Qualified because the member of the same name hides the free function.
    const Result<uint8_t> answer = escpos::AskStatus(port, query, timeout);
    if (!answer) {
        return answer.Error();
    }
    return InSecondState(query, answer.Value());
}

int Language::DotsPerPictureRow() const {
    return DotsPerDataRow(dialect_.image.command);
}

std::string Language::Resynchronisation() const {
    // The NUL bytes must come first: sent the other way round, ESC @ could be swallowed as data of
    // an unfinished command.
    return std::string(kImageCommandLimit, '\0') + Initialize();
}

} // namespace vaskor::escpos
