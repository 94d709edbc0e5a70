// SPDX-License-Identifier: MIT
#include "framework/receipt/Layout.h"

#include "framework/printer/Code128.h"
#include "framework/printer/QrCode.h"
#include "framework/receipt/TextFitting.h"

#include <algorithm>

namespace vaskor::receipt {

namespace {

// Measures the elements of a layout against its paper and renders them as plain text. CheckWidth
// goes through them in order and returns the first refusal, while TextView passes each to Viewer
// and ends it with a line feed. Both take the width of a text line from widthOf, in columns with
// the width multiplier applied, so a line is padded by the same measure that it is checked by.
int widthOf(const TextRun& run) {
    return static_cast<int>(Width(run.text)) * run.style.size.value_or(CharacterSize{}).width;
}

int widthOf(const TextLine& line) {
    int width = 0;
    for (const TextRun& run : line.runs) {
        width += widthOf(run);
    }
    return width;
}

// An odd remainder leaves its extra column on the right: width 43 centred in 48 gives rest 5 and
// padding 2. A line wider than the paper gets no padding instead of a negative count.
int leftPadding(int width, int columns, Alignment alignment) {
    const int rest = std::max(0, columns - width);
    return alignment == Alignment::Center ? rest / 2 : alignment == Alignment::Right ? rest : 0;
}

bool anyBold(const TextLine& line) {
    return std::ranges::any_of(line.runs,
                               [](const TextRun& run) { return run.style.bold.value_or(false); });
}

std::string viewOf(const TextLine& line, int columns) {
    std::string text = line.Text();
    // Padding counts a double width character twice although the view shows it once, so the text
    // starts at its column on paper but ends earlier.
    text.insert(0, static_cast<size_t>(leftPadding(widthOf(line), columns, line.alignment)), ' ');
    // On a line of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return std::string(1, anyBold(line) ? 'N' : ' ') + (line.font == Font::B ? "B" : " ") + "|" +
           text;
}

std::string viewOf(const Barcode& barcode) {
    // Code 128 data that opens in another code set falls through to the general form below.
    if (barcode.symbology == Symbology::Code128 && barcode.data.starts_with("{C")) {
        return "  |[Code 128 C] " + Code128Text(barcode.data);
    }
    return std::string("  |[") + SymbologyName(barcode.symbology) + "] " +
           DataAsPrinted(barcode.symbology, barcode.data);
}

std::string viewOf(const QrSymbol& qr) {
    // The clamp keeps the index inside the four letters: 49 shows M, and a level beyond 51 shows
    // H.
    return "  |[QR Code " + std::string(1, "LMQH"[std::clamp(qr.errorCorrection - 48, 0, 3)]) +
           " " + std::to_string(qr.moduleSize) + "] " + qr.payload;
}

// The fiscal receipts' own view of a layout: every element they lay out has a line of its
// own; what only other jobs hold is named in brackets.
struct Viewer {
    // Held by reference, so the layout must outlive the viewer.
    const PaperGeometry& paper;

    std::string operator()(const TextLine& line) const {
        return viewOf(line, paper.ColumnsOf(line.font));
    }
    std::string operator()(const Text& text) const { return "  |" + text.text; }
    std::string operator()(const SelectTable& select) const {
        return std::string("  |[") + CodeTableName(select.table) + "]";
    }
    std::string operator()(const Rule& rule) const {
        return "  |" + std::string(static_cast<size_t>(rule.columns), '-');
    }
    std::string operator()(const Picture& picture) const {
        return "  |[Imagem " + std::to_string(picture.raster.Width()) + " x " +
               std::to_string(picture.raster.Height()) + "]";
    }
    std::string operator()(const BarcodeSettings&) const {
        return "  |[Ajuste do codigo de barras]";
    }
    std::string operator()(const Barcode& barcode) const { return viewOf(barcode); }
    std::string operator()(const QrSymbol& qr) const { return viewOf(qr); }
    std::string operator()(const Feed& feed) const {
        return "  |[Avanco de " + std::to_string(feed.lines) + " linhas]";
    }
    std::string operator()(const Cut& cut) const {
        return cut.kind == CutKind::Full ? "  |[Corte total]" : "  |[Corte parcial]";
    }
    std::string operator()(const DrawerPulse&) const { return "  |[Gaveta]"; }
    std::string operator()(const RawBytes& raw) const {
        return "  |[" + std::to_string(raw.bytes.size()) + " bytes]";
    }
};

// Text lines and rules are compared in columns of their own font, symbols and pictures in dots. An
// exact fit passes. Kinds without a branch, such as Text, Feed and RawBytes, are accepted
// unmeasured.
Result<> checkWidth(const Element& element, const PaperGeometry& paper) {
    const int dots = paper.Dots();
    if (const auto* line = std::get_if<TextLine>(&element)) {
        if (widthOf(*line) > paper.ColumnsOf(line->font)) {
            return Refused("layout.largura", "Linha do extrato mais larga que o papel");
        }
    } else if (const auto* rule = std::get_if<Rule>(&element)) {
        if (rule->columns > paper.ColumnsOf(rule->font)) {
            return Refused("layout.largura", "Linha do extrato mais larga que o papel");
        }
    } else if (const auto* barcode = std::get_if<Barcode>(&element)) {
        const Result<LinearBarcode> symbol = EncodeBarcode(barcode->symbology, barcode->data);
        // Data the symbology does not take is refused here as well, before the symbol's modules
        // are read.
        if (!symbol || symbol->modules * barcode->setup.moduleWidth > dots) {
            return Refused("layout.largura", "Codigo de barras da chave nao cabe no papel");
        }
    } else if (const auto* qr = std::get_if<QrSymbol>(&element)) {
        const int symbolDots = QrSymbolDots(qr->payload, qr->errorCorrection, qr->moduleSize);
        // Zero dots means that no version holds the payload; without its own test it would pass as
        // narrower than the paper.
        if (qr->moduleSize < 1 || symbolDots == 0 || symbolDots > dots) {
            return Refused("layout.largura", "QR Code nao cabe no papel");
        }
    } else if (const auto* picture = std::get_if<Picture>(&element)) {
        if (picture->raster.Width() > dots) {
            return Refused("layout.largura", "Imagem mais larga que o papel");
        }
    }
    return Done{};
}

} // namespace

std::string TextLine::Text() const {
    std::string text;
    for (const TextRun& run : runs) {
        text += run.text;
    }
    return text;
}

Barcode KeyBarcode(std::string_view digits, int moduleWidth, int height) {
    // The values follow the order of Barcode's fields, so reordering those changes their meaning;
    // the true is setupGiven.
    return {Symbology::Code128,
            "{C" + std::string(digits),
            {height, moduleWidth, 0, 0},
            true,
            Alignment::Center};
}

int Code128SetCModules(size_t digits) {
    // Set C puts two digits in each 11-module character: 44 digits give 11 + 242 + 11 + 13 = 277
    // modules, or 554 dots at module width 2. The division drops an odd last digit, hence the even
    // count.
    return 11 + 11 * static_cast<int>(digits / 2) + 11 + 13; // start, pairs, check, stop
}

Result<> CheckWidth(const Layout& layout) {
    for (const Element& element : layout.elements) {
        if (Result<> fits = checkWidth(element, layout.paper); !fits) {
            return fits;
        }
    }
    return Done{};
}

std::string TextView(const Layout& layout) {
    std::string view;
    const Viewer viewer{layout.paper};
    for (const Element& element : layout.elements) {
        view += std::visit(viewer, element) + '\n';
    }
    return view;
}

} // namespace vaskor::receipt
