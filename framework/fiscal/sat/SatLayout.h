#pragma once
// The extract as a list of printed elements, independent of the printer language:
// text lines already fitted to the paper, the key's Code 128 symbols and the QR Code.
// A plain-text view shows it the way the paper will.

#include "Result.h"
#include "SatDocument.h"
#include "SatExtract.h"

#include <string>
#include <variant>
#include <vector>

namespace vaskor::sat {

enum class Font { A, B }; // B is the narrow font: four columns where A has three
enum class Alignment { Left, Center };

struct TextLine {
    std::string text; // UTF-8, at most the font's column count
    bool bold = false;
    Font font = Font::A;
    Alignment alignment = Alignment::Left;
};

// Code 128 set C, centred, without human-readable text.
struct KeyBarcode {
    std::string digits; // an even count
    int moduleWidth = 2;
    int height = 50; // dots
};

// Model 2, centred.
struct QrSymbol {
    std::string payload;
    int moduleSize = 4;
    char errorCorrection = 'M';
};

using Element = std::variant<TextLine, KeyBarcode, QrSymbol>;

struct Layout {
    int columns = 48; // font A
    std::vector<Element> elements;
};

int FontColumns(int columns, Font font);
int PrintWidthDots(int columns); // 12 dots per font A column at 203 dpi

Layout BuildLayout(const SatDocument& document, ExtractKind kind, int columns);

// key|dEmi hEmi|vCFe|consumer document|assinaturaQRCODE
std::string QrPayload(const SatDocument& document);

// Done when every line and symbol fits the paper; otherwise Refused with what does not.
Result<> CheckWidth(const Layout& layout);

// One line per element. A three-character gutter marks the style ("N" bold, "B" font B)
// before a '|'; text is placed as on paper (centred lines padded on the left); the
// symbols show as "[Code 128 C] digits" and "[QR Code M 4] payload".
std::string TextView(const Layout& layout);

} // namespace vaskor::sat
