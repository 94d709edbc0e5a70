// SPDX-License-Identifier: MIT
#include "framework/receiptline/ReceiptLineLayout.h"

#include "framework/images/ImageDecoder.h"
#include "framework/images/PrintableImage.h"
#include "framework/printer/Barcodes.h"
#include "framework/printer/QrCode.h"
#include "framework/receiptline/UnicodeText.h"

#include <algorithm>

namespace vaskor::receiptline {

namespace {

// The reference's threshold for line art: a logo prints crisp, without the dots a
// diffusion would scatter along its edges.
constexpr uint8_t kBlackBelow = 128;

// Takes the failure by value and changes only its reason, so whatever else it carries reaches the
// caller intact.
Failure atLine(int line, Failure failure) {
    failure.reason.insert(0, "ReceiptLine linha " + std::to_string(line) + ": ");
    return failure;
}

// Which symbology a type of the language is for the data: UPC and EAN have a short form.
Symbology symbologyOf(Symbol symbol, std::string_view data) {
    // Upc data of 8 characters becomes UpcE and of 12 becomes UpcA; Ean splits at the same length
    // into Ean8 and Ean13. Empty data falls to the short form and is left for EncodeBarcode to
    // judge.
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
        // Receipt sends QR Codes to qrCode() before asking for a symbology, so in practice this
        // path serves Code128.
        break;
    }
    return Symbology::Code128;
}

// Code 128 data is the text itself: a brace is no code-set selector.
std::string barcodeData(Symbology symbology, const std::string& data) {
    if (symbology != Symbology::Code128) {
        return data;
    }
    // A lone brace is written twice, "{A" becoming "{{A", so that it stays data.
    std::string escaped;
    for (const char c : data) {
        escaped += c == '{' ? "{{" : std::string(1, c);
    }
    return escaped;
}

// Writes only the settings that differ from plain text; the rest keep the defaults of TextStyle.
receipt::TextStyle styleOf(const Style& style) {
    receipt::TextStyle text;
    if (style.underline) {
        text.underline = true;
    }
    if (style.bold) {
        text.bold = true;
    }
    if (style.invert) {
        text.invert = true;
    }
    // Either multiplier above 1 sets the size, and both go in together: double width alone gives 2
    // by 1.
    if (style.width != 1 || style.height != 1) {
        text.size = receipt::CharacterSize{style.width, style.height};
    }
    return text;
}

// Judges the same runs from the margin that the row would print. Spaces count as blank unless
// underlined or inverted, and a row with no runs is blank too.
bool isBlank(const Item& item) {
    const Row* row = std::get_if<Row>(&item);
    return row != nullptr && std::ranges::all_of(RunsFromMargin(*row), [](const Run& run) {
               return !run.style.underline && !run.style.invert &&
                      run.text.find_first_not_of(U' ') == std::u32string::npos;
           });
}

// The blank lines after the last cut (a document that ends "=" and a line end) would make
// a receipt of their own.
size_t printedItems(const Sheet& sheet) {
    // Walks back over the blank rows, then looks at what precedes them. Cut, blank gives 1,
    // dropping the blank; row, blank gives the full 2, since no cut was found; a sheet of blank
    // rows alone is kept whole.
    size_t end = sheet.items.size();
    while (end > 0 && isBlank(sheet.items[end - 1])) {
        --end;
    }
    return end > 0 && std::holds_alternative<PaperCut>(sheet.items[end - 1]) ? end
                                                                             : sheet.items.size();
}

// Visitor that turns each sheet item into an element of a printer-neutral layout, in sheet order.
// ToReceipt visits the items one by one and then calls Finish, which adds the closing cut if
// needed and gives the receipt away. An overload that fails adds no element.
class Receipt {
  public:
    Receipt(const PaperGeometry& paper, int dotsPerPictureRow, bool sendCommands)
        : paper_(paper), dotsPerPictureRow_(dotsPerPictureRow), sendCommands_(sendCommands) {
        receipt_.layout.paper = paper;
        // As the reference prints: rows touch, so that table borders and rules are unbroken.
        receipt_.layout.lineSpacing = 0;
    }

    // Every row adds one text line, even when it has no runs, so empty rows keep their place. The
    // margin arrives inside the runs, hence the left alignment.
    Result<Done> operator()(const Row& row) {
        receipt::TextLine line({}, paper_.BodyFont(), receipt::Alignment::Left);
        for (const Run& run : RunsFromMargin(row)) {
            line.runs.push_back({ToUtf8(run.text), styleOf(run.style)});
        }
        add(std::move(line));
        return Done{};
    }

    Result<Done> operator()(const Picture& picture) {
        const int most = paper_.Dots();
        // The refusal names no document line; atLine adds it below. Widths up to and including the
        // paper's pass, which raster() needs for its clamp to have a valid range.
        const images::SizeCheck fits = [&](int width, int height) -> Result<int> {
            if (width > most) {
                return Refused("receiptline.imagem", "imagem de ", std::to_string(width),
                               " pontos, mais larga que o papel (", std::to_string(most), ")");
            }
            if (height > images::kMostImageHeight) {
                return Refused("receiptline.imagem", "imagem de ", std::to_string(height),
                               " pontos de altura, mais que ",
                               std::to_string(images::kMostImageHeight));
            }
            return width;
        };
        const Result<images::GreyImage> grey = images::DecodeImage(picture.png, "imagem", fits);
        if (!grey) {
            return atLine(picture.line, grey.Error());
        }
        // Left-aligned because the raster already contains the blank dots that centre the picture
        // in its area; centring it again would shift it.
        add(receipt::Picture{raster(grey.Value(), picture.area), receipt::Alignment::Left});
        return Done{};
    }

    Result<Done> operator()(const Code& code) {
        return code.option.symbol == Symbol::QrCode ? qrCode(code) : barcode(code);
    }

    // The bytes become an element in their place among the others. When commands are off nothing
    // is added, and the flag tells the caller that something was left out.
    Result<Done> operator()(const RawCommand& command) {
        if (sendCommands_) {
            add(receipt::RawBytes{command.bytes});
        } else {
            receipt_.commandsLeftOut = true;
        }
        return Done{};
    }

    Result<Done> operator()(const PaperCut&) {
        add(receipt::Cut{CutKind::Partial});
        return Done{};
    }

    // Every receipt ends cut, as the reference's does.
    ReceiptLineReceipt Finish() {
        // Looks at the last element added, not the last sheet item: after a cut, a command that
        // was left out adds nothing, so the cut still counts as the end. The test for empty comes
        // first because back() needs an element; a sheet with no elements still gets a cut.
        const auto& elements = receipt_.layout.elements;
        if (elements.empty() || !std::holds_alternative<receipt::Cut>(elements.back())) {
            add(receipt::Cut{CutKind::Partial});
        }
        // The receipt is moved out, so nothing may be added after this call.
        return std::move(receipt_);
    }

  private:
    void add(receipt::Element element) { receipt_.layout.elements.push_back(std::move(element)); }

    // The picture at its own size, centred in its part of the line, in the rows of paper
    // the printer's picture data covers.
    Raster raster(const images::GreyImage& grey, const Area& area) const {
        const int cell = FontDots(paper_.BodyFont());
        // The middle of the area, in dots. With 12-dot characters, an area of 8 columns from
        // column 40 and a picture 200 wide, this is 480 + (96 - 200) / 2 = 428.
        const int centre = (area.left * cell) + ((area.width * cell) - grey.width) / 2;
        // On paper of 576 dots that 428 is held to 376, so that the picture ends at the paper's
        // edge instead of past it.
        const int left = std::clamp(centre, 0, paper_.Dots() - grey.width);
        // At least 1, since the step divides the height below.
        const int step = std::max(1, dotsPerPictureRow_);
        // Rounds up so that a last partial step keeps its row: 10 pixel rows at a step of 3 make 4
        // rows, read from pixel rows 0, 3, 6 and 9.
        Raster raster(left + grey.width, (grey.height + step - 1) / step);
        for (int y = 0; y < raster.Height(); ++y) {
            for (int x = 0; x < grey.width; ++x) {
                // One pixel row stands for each step. Grey 127 prints black and 128 stays white.
                if (grey.pixels[size_t(y * step) * size_t(grey.width) + size_t(x)] < kBlackBelow) {
                    raster.SetBlack(left + x, y);
                }
            }
        }
        return raster;
    }

    Result<Done> barcode(const Code& code) {
        const Symbology symbology = symbologyOf(code.option.symbol, code.data);
        const std::string data = barcodeData(symbology, code.data);
        // Encoded here to refuse bad data and to measure the width; the element below takes the
        // data itself, not this symbol.
        const Result<LinearBarcode> symbol = EncodeBarcode(symbology, data);
        if (!symbol) {
            return atLine(code.line, symbol.Error());
        }
        if (const Result<> fits =
                CheckBarcodeFits(symbology, symbol.Value(), code.option.moduleWidth, paper_.Dots());
            !fits) {
            return atLine(code.line, fits.Error());
        }
        // Height comes before module width. The third value puts the readable text under the bars
        // with 2 and omits it with 0.
        const BarcodeSetup setup{code.option.height, code.option.moduleWidth,
                                 code.option.text ? 2 : 0, 0};
        add(receipt::Barcode{symbology, data, setup, true, receipt::Alignment::Center});
        return Done{};
    }

    Result<Done> qrCode(const Code& code) {
        // L, M, Q and H become 48, 49, 50 and 51; the option must hold one of these letters.
        const int level = 48 + int(std::string_view("LMQH").find(code.option.level));
        // Only success or failure matters here; the number returned is not used. The element
        // carries the data, for the printer language's encoder to draw.
        if (const Result<int> fits =
                CheckQrCode(level, code.option.cellSize, code.data, paper_.Dots());
            !fits) {
            return atLine(code.line, fits.Error());
        }
        add(receipt::QrSymbol{code.data, code.option.cellSize, level, receipt::Alignment::Center});
        return Done{};
    }

    // Held by reference, so the paper must outlive this object, though the layout is also given
    // it.
    const PaperGeometry& paper_;
    int dotsPerPictureRow_;
    bool sendCommands_;
    ReceiptLineReceipt receipt_;
};

} // namespace

// The first item that fails ends the work with its error, and the elements built so far are
// discarded.
Result<ReceiptLineReceipt> ToReceipt(const Sheet& sheet, const PaperGeometry& paper,
                                     int dotsPerPictureRow, bool sendCommands) {
    Receipt receipt(paper, dotsPerPictureRow, sendCommands);
    const size_t printed = printedItems(sheet);
    for (size_t i = 0; i < printed; ++i) {
        if (Result<Done> added = std::visit(receipt, sheet.items[i]); !added) {
            return added.Error();
        }
    }
    return receipt.Finish();
}

Result<ReceiptLineReceipt> ReceiptOf(std::string_view text, const PaperGeometry& paper,
                                     int dotsPerPictureRow, bool sendCommands) {
    // Each step runs only if the one before succeeded, so the first failure, from reading, layout
    // or conversion, is what the caller gets. The sheet is laid out in the columns of the same
    // paper that later turns its areas into dots.
    return ReadReceiptLine(text)
        .AndThen([&](const Document& document) { return LayOut(document, paper.Columns()); })
        .AndThen([&](const Sheet& sheet) {
            return ToReceipt(sheet, paper, dotsPerPictureRow, sendCommands);
        });
}

} // namespace vaskor::receiptline
