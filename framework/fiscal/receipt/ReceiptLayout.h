// SPDX-License-Identifier: MIT
#pragma once
// A receipt as a list of printed elements, independent of the printer language: text
// lines already fitted to the paper, Code 128 symbols of a key and a QR Code. A
// plain-text view shows it the way the paper will.

#include "PaperGeometry.h"
#include "Result.h"

#include <string>
#include <variant>
#include <vector>

namespace vaskor::receipt {

// The whole receipt, or the summarised one, which leaves out the item lines where the
// document's rules allow it.
enum class ReceiptKind { Complete, Summary };

enum class Alignment { Left, Center };

struct TextLine {
    std::string text; // UTF-8, at most the columns the paper gives the font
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
    int errorCorrection = 49; // 48 to 51: L, M, Q, H
};

using Element = std::variant<TextLine, KeyBarcode, QrSymbol>;

struct Layout {
    PaperGeometry paper;
    std::vector<Element> elements;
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
