// SPDX-License-Identifier: MIT
#include "ReceiptLayout.h"

#include "QrCode.h"
#include "ReceiptText.h"

#include <algorithm>

namespace vaskor::receipt {

namespace {

// Works on a copy, so the padding never reaches the layout. A 10-character line centred in 43
// columns gets 16 spaces, the odd one falling on the right.
std::string viewOf(const TextLine& line, int columns) {
    std::string text = line.text;
    if (line.alignment == Alignment::Center) {
        const int width = static_cast<int>(Width(text));
        // The max stops an over-wide line from turning a negative margin into a huge count.
        text.insert(0, static_cast<size_t>(std::max(0, (columns - width) / 2)), ' ');
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return std::string(1, line.bold ? 'N' : ' ') + (line.font == Font::B ? "B" : " ") + "|" + text;
}

} // namespace

// The 44 digits of a key take 11 + 242 + 11 + 13 = 277 modules, or 554 dots at a module width of
// 2. Blank margins beside the symbol are not counted.
int Code128SetCModules(size_t digits) {
    return 11 + 11 * static_cast<int>(digits / 2) + 11 + 13; // start, pairs, check, stop
}

// Stops at the first element that does not fit, in printing order. Widths are compared in columns
// for text, by the line's own font, and in dots for symbols.
Result<> CheckWidth(const Layout& layout) {
    const int dots = layout.paper.Dots();
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            if (Width(line->text) > static_cast<size_t>(layout.paper.ColumnsOf(line->font))) {
                return Refused("Linha do extrato mais larga que o papel");
            }
        } else if (const auto* barcode = std::get_if<KeyBarcode>(&element)) {
            // Parity is tested first because the module count halves the digits and would silently
            // ignore an odd last one.
            if (barcode->digits.size() % 2 != 0 ||
                Code128SetCModules(barcode->digits.size()) * barcode->moduleWidth > dots) {
                return Refused("Codigo de barras da chave nao cabe no papel");
            }
        } else if (const auto* qr = std::get_if<QrSymbol>(&element)) {
            const int symbolDots = QrSymbolDots(qr->payload, qr->errorCorrection, qr->moduleSize);
            // Zero dots is refused as well, or a symbol without a size would pass as narrow
            // enough.
            if (qr->moduleSize < 1 || symbolDots == 0 || symbolDots > dots) {
                return Refused("QR Code nao cabe no papel");
            }
        }
    }
    return Done{};
}

std::string TextView(const Layout& layout) {
    std::string view;
    for (const Element& element : layout.elements) {
        if (const auto* line = std::get_if<TextLine>(&element)) {
            view += viewOf(*line, layout.paper.ColumnsOf(line->font));
        } else if (const auto* barcode = std::get_if<KeyBarcode>(&element)) {
            // The two blanks stand where a text line has its style marks, which keeps every '|' in
            // the same column.
            view += "  |[Code 128 C] " + barcode->digits;
        } else if (const auto* qr = std::get_if<QrSymbol>(&element)) {
            // The level's number is a character code: 49 minus 48 is 1, which picks 'M'. The clamp
            // keeps the index within the four letters, as a layout can be viewed without having
            // gone through CheckWidth.
            view += "  |[QR Code " +
                    std::string(1, "LMQH"[std::clamp(qr->errorCorrection - 48, 0, 3)]) + " " +
                    std::to_string(qr->moduleSize) + "] " + qr->payload;
        }
        view += '\n';
    }
    return view;
}

} // namespace vaskor::receipt
