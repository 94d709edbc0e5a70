// SPDX-License-Identifier: MIT
#include "ReceiptLineEncoder.h"

#include "Barcodes.h"
#include "EscPos.h"
#include "ImageDecoder.h"
#include "PrintableImage.h"
#include "UnicodeText.h"

#include <algorithm>

namespace vaskor::receiptline {

namespace {

// Holds every Portuguese letter and the box drawing of the tables' rules.
constexpr CodeTable kReceiptLineTable = CodeTable::PC850;

// The reference's threshold for line art: a logo prints crisp, without the dots a
// diffusion would scatter along its edges.
constexpr uint8_t kBlackBelow = 128;

Failure atLine(int line, const std::string& what) {
    return Refused("ReceiptLine linha " + std::to_string(line) + ": " + what);
}

// Which symbology a type of the language is for the data: UPC and EAN have a short form.
Symbology symbologyOf(Symbol symbol, std::string_view data) {
    // Length alone chooses the form: 8 characters or fewer, even none, take the short one and 9 or
    // more the long one. Whether the characters suit the symbology is left to EncodeBarcode.
    switch (symbol) {
    case Symbol::Upc:
        return data.size() <= 8 ? Symbology::UpcE : Symbology::UpcA;
    case Symbol::Ean:
        return data.size() <= 8 ? Symbology::Ean8 : Symbology::Ean13;
    case Symbol::Code39:
        return Symbology::Code39;
    case Symbol::Itf:
        return Symbology::Itf;
    case Symbol::Codabar:
        return Symbology::Codabar;
    case Symbol::Code93:
        return Symbology::Code93;
    case Symbol::Code128:
    case Symbol::QrCode:
        break;
    }
    return Symbology::Code128;
}

// Code 128 data is the text itself: a brace is no code-set selector.
std::string barcodeData(Symbology symbology, const std::string& data) {
    if (symbology != Symbology::Code128) {
        return data;
    }
    // Each '{' is doubled, so that "a{b" becomes "a{{b"; other bytes pass unchanged.
    std::string escaped;
    for (const char c : data) {
        escaped += c == '{' ? "{{" : std::string(1, c);
    }
    return escaped;
}

// The position in "LMQH" added to 48: L gives 48, M 49, Q 50 and H 51. The level must be one of
// these four letters.
int qrLevel(char level) {
    return 48 + int(std::string_view("LMQH").find(level));
}

// Visitor that turns the items of a sheet into one growing byte string. The constructor writes the
// printer's setup, std::visit then calls the overload for each item, NoteItem follows each
// success, and Finish closes the job. An overload that fails returns before it adds bytes of its
// own.
class Encoder {
  public:
    Encoder(const PaperGeometry& paper, const PrinterProfile& printer, bool sendCommands)
        : paper_(paper), printer_(printer), sendCommands_(sendCommands) {
        // The table chosen here may differ from the one asked for. SelectTable and the transcoding
        // of rows both read job_.table, so the printer and the text agree on what each byte means.
        job_.table = printer.tables.Serving(kReceiptLineTable);
        job_.bytes = escpos::Initialize() + SelectTable(printer.tables, job_.table);
        if (paper.BodyFont() != Font::A) {
            job_.bytes += escpos::SelectFont(paper.BodyFont());
        }
        // Rows touch, so that a table's vertical rules join from row to row.
        job_.bytes += escpos::LineSpacing(paper.BodyFont() == Font::A ? 24 : 17);
    }

    // Each run switches the style before its text, since the commands act on the characters that
    // follow them.
    Result<Done> operator()(const Row& row) {
        for (const Run& run : RunsFromMargin(row)) {
            style(run.style);
            const TableText text = TranscodeNotingAbsent(ToUtf8(run.text), job_.table);
            job_.bytes += text.bytes;
            for (const char32_t character : text.absent) {
                // Noted once for the whole job, in the order first met, however often the
                // character recurs.
                if (job_.absent.find(character) == std::u32string::npos) {
                    job_.absent += character;
                }
            }
        }
        // Back to plain before the line ends, so that the next item starts from a known style and
        // style_ still matches the printer.
        style({});
        job_.bytes += '\n';
        return Done{};
    }

    Result<Done> operator()(const Picture& picture) {
        const int most = paper_.Dots();
        // A picture exactly as wide as the paper passes. The width limit also keeps the upper
        // bound of the clamp in raster() from falling below zero.
        const images::SizeCheck fits = [&](int width, int height) -> Result<int> {
            if (width > most) {
                return Refused("imagem de " + std::to_string(width) +
                               " pontos, mais larga que o papel (" + std::to_string(most) + ")");
            }
            if (height > images::kMostImageHeight) {
                return Refused("imagem de " + std::to_string(height) + " pontos de altura, mais " +
                               "que " + std::to_string(images::kMostImageHeight));
            }
            return width;
        };
        const Result<images::GreyImage> grey = images::DecodeImage(picture.png, "imagem", fits);
        if (!grey) {
            return atLine(picture.line, grey.Reason());
        }
        // The raster's rows are scaled for printer_.image.command, so it has to be encoded with
        // that same image setting.
        job_.bytes += escpos::EncodeImage(raster(grey.Value(), picture.area), printer_.image);
        return Done{};
    }

    Result<Done> operator()(const Code& code) {
        if (code.option.symbol == Symbol::QrCode) {
            return qrCode(code);
        }
        // Encoding and the width check both come before the first byte is added, so a refused
        // barcode leaves no half-written setup in the job.
        const Symbology symbology = symbologyOf(code.option.symbol, code.data);
        const Result<LinearBarcode> barcode =
            EncodeBarcode(symbology, barcodeData(symbology, code.data));
        if (!barcode) {
            return atLine(code.line, barcode.Reason());
        }
        if (const Result<> fits = CheckBarcodeFits(symbology, barcode.Value(),
                                                   code.option.moduleWidth, paper_.Dots());
            !fits) {
            return atLine(code.line, fits.Reason());
        }
        // The 2 places the readable text under the bars; 0 leaves it out.
        job_.bytes += escpos::ConfigureBarcode(
            {code.option.height, code.option.moduleWidth, code.option.text ? 2 : 0, 0});
        job_.bytes += escpos::Justify(escpos::Justification::Center);
        job_.bytes += escpos::Barcode(uint8_t(symbology), barcode->data);
        // Rows and pictures carry their own left margin, so centring must not outlast the symbol.
        job_.bytes += escpos::Justify(escpos::Justification::Left);
        return Done{};
    }

    // The bytes go out as written and style_ is not told of them. When commands are off, only the
    // flag is raised, which lets the caller report the omission.
    Result<Done> operator()(const RawCommand& command) {
        if (sendCommands_) {
            job_.bytes += command.bytes;
        } else {
            job_.commandsLeftOut = true;
        }
        return Done{};
    }

    Result<Done> operator()(const PaperCut&) {
        cut();
        return Done{};
    }

    // Every job ends cut, and reset for the next sender, as the reference's does.
    EncodedJob Finish() {
        // A document that already ends in a cut gets no second one. An empty sheet has noted no
        // item, so it is still cut.
        if (!cutLast_) {
            cut();
        }
        job_.bytes += escpos::Initialize();
        // Moves the job out, so Finish can be called only once, as the last step.
        return std::move(job_);
    }

    // Overwritten by each item, so only the last counts: a row after a cut clears it and Finish
    // cuts again.
    void NoteItem(const Item& item) { cutLast_ = std::holds_alternative<PaperCut>(item); }

  private:
    // Sends only what differs from the style in force: from bold 1x1 to bold 2x1, only the
    // character size goes out. Width and height share a command, so a change in either sends both.
    void style(const Style& style) {
        if (style.underline != style_.underline) {
            job_.bytes += escpos::Underline(style.underline);
        }
        if (style.bold != style_.bold) {
            job_.bytes += escpos::Bold(style.bold);
        }
        if (style.invert != style_.invert) {
            job_.bytes += escpos::Invert(style.invert);
        }
        if (style.width != style_.width || style.height != style_.height) {
            job_.bytes += escpos::CharacterSize(style.width, style.height);
        }
        style_ = style;
    }

    // The picture at its own size, centred in its part of the line, in the rows of paper
    // the printer's image command covers.
    escpos::Raster raster(const images::GreyImage& grey, const Area& area) const {
        const int cell = FontDots(paper_.BodyFont());
        // Columns become dots through the width of a body font character. With 12-dot characters,
        // an area of 48 columns from 0 and a picture 200 wide, the left edge is (576 - 200) / 2 =
        // 188.
        const int centre = (area.left * cell) + ((area.width * cell) - grey.width) / 2;
        // A picture may be wider than its own area: 200 dots in 10 columns of 12 gives -40, which
        // becomes 0. The upper bound keeps the right edge on the paper.
        const int left = std::clamp(centre, 0, paper_.Dots() - grey.width);
        const int step = escpos::DotsPerDataRow(printer_.image.command);
        // The blank dots to the left are part of the raster, which is how the picture gets its
        // position. Height rounds up: 25 pixel rows at a step of 2 make 13 data rows.
        escpos::Raster raster(left + grey.width, (grey.height + step - 1) / step);
        for (int y = 0; y < raster.Height(); ++y) {
            for (int x = 0; x < grey.width; ++x) {
                // Takes the first pixel row of each step and skips the others. With 25 rows and a
                // step of 2, the last data row, 12, reads pixel row 24, still inside the picture.
                if (grey.pixels[size_t(y * step) * size_t(grey.width) + size_t(x)] < kBlackBelow) {
                    raster.SetBlack(left + x, y);
                }
            }
        }
        return raster;
    }

    Result<Done> qrCode(const Code& code) {
        const bool native = printer_.qrCode == QrCodeMethod::Native;
        const Result<std::string> symbol =
            QrCodeCommands(printer_, qrLevel(code.option.level), code.option.cellSize, code.data,
                           paper_.Dots(), true);
        if (!symbol) {
            return atLine(code.line, symbol.Reason());
        }
        // Justification wraps only the printer's native symbol; for another method the bytes go
        // out just as QrCodeCommands built them.
        job_.bytes += native ? escpos::Justify(escpos::Justification::Center) : "";
        job_.bytes += symbol.Value();
        job_.bytes += native ? escpos::Justify(escpos::Justification::Left) : "";
        return Done{};
    }

    void cut() { job_.bytes += CutCommands(printer_.cutter, escpos::CutKind::Partial); }

    // Paper and printer are held by reference, so both must outlive the encoder.
    const PaperGeometry& paper_;
    const PrinterProfile& printer_;
    bool sendCommands_;
    EncodedJob job_;
    Style style_; // as ESC @ leaves it
    bool cutLast_ = false;
};

// Only a row can be blank. Underlined or inverted spaces leave a mark on the paper and so count as
// print; a row without pieces or text is blank.
bool isBlank(const Item& item) {
    const Row* row = std::get_if<Row>(&item);
    return row != nullptr && std::ranges::all_of(row->pieces, [](const Piece& piece) {
               return std::ranges::all_of(piece.runs, [](const Run& run) {
                   return !run.style.underline && !run.style.invert &&
                          run.text.find_first_not_of(U' ') == std::u32string::npos;
               });
           });
}

// The blank lines after the last cut (a document that ends "=" and a line end) would make
// a receipt of their own.
size_t printedItems(const Sheet& sheet) {
    // For row, cut, blank, blank, the end moves from 4 to 2, finds the cut and 2 items print. For
    // row, blank, the item before the blanks is no cut, so both print and the blank feed is kept.
    size_t end = sheet.items.size();
    while (end > 0 && isBlank(sheet.items[end - 1])) {
        --end;
    }
    return end > 0 && std::holds_alternative<PaperCut>(sheet.items[end - 1]) ? end
                                                                             : sheet.items.size();
}

} // namespace

// Stops at the first item that fails and returns its error; the bytes gathered until then are
// dropped with the encoder.
Result<EncodedJob> EncodeReceiptLine(const Sheet& sheet, const PaperGeometry& paper,
                                     const PrinterProfile& printer, bool sendCommands) {
    Encoder encoder(paper, printer, sendCommands);
    const size_t printed = printedItems(sheet);
    for (size_t i = 0; i < printed; ++i) {
        const Item& item = sheet.items[i];
        // The encoder is visited as the same object throughout, since the style, absent characters
        // and bytes carry over from item to item.
        if (Result<Done> encoded = std::visit(encoder, item); !encoded) {
            return encoded.Error();
        }
        encoder.NoteItem(item);
    }
    return encoder.Finish();
}

// The same paper gives the columns for the layout and the dots for the encoder; the two must match
// for areas to fall where the layout put them.
Result<EncodedJob> BuildReceiptLine(std::string_view text, const PaperGeometry& paper,
                                    const PrinterProfile& printer, bool sendCommands) {
    const Result<Document> document = ReadReceiptLine(text);
    if (!document) {
        return document.Error();
    }
    const Result<Sheet> sheet = LayOut(document.Value(), paper.Columns());
    if (!sheet) {
        return sheet.Error();
    }
    return EncodeReceiptLine(sheet.Value(), paper, printer, sendCommands);
}

} // namespace vaskor::receiptline
