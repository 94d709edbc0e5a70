// SPDX-License-Identifier: MIT
#pragma once
// A ReceiptLine document (the receipt markdown of the receiptline package) read into its
// lines: text lines of columns of styled characters, rules, cuts and properties. Each
// property value is checked here, so that a document that does not parse is refused with
// its line number before anything is laid out.

#include "framework/base/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vaskor::receiptline {

// The most a document may weigh: a receipt is a few kilobytes, a long report a few hundred.
inline constexpr size_t kMostDocumentBytes = 1024 * 1024;

struct Style {
    bool underline = false;
    bool bold = false;
    bool invert = false;
    int width = 1;  // character width multiplier, 1..6
    int height = 1; // character height multiplier, 1..6

    bool operator==(const Style&) const = default;
};

// A character of a column; kBreak marks a line break written as \n.
struct Glyph {
    char32_t character = 0;
    Style style;
};
inline constexpr char32_t kBreak = U'\n';

enum class Alignment : uint8_t { Left = 0, Center = 1, Right = 2 };

struct Column {
    std::vector<Glyph> glyphs;
    Alignment alignment = Alignment::Center;
};

struct TextLine {
    std::vector<Column> columns; // at least one
};

struct Rule {};
struct Cut {};

// A width of the list: a number of characters, or kShare for a share of what is left.
inline constexpr int kShare = -1;
struct Widths {
    bool automatic = true;   // every column shares the line
    std::vector<int> values; // when not automatic
    bool operator==(const Widths&) const = default;
};

// border: the characters between columns, or kLineBorder for a ruled table.
inline constexpr int kLineBorder = -1;

enum class Symbol : uint8_t { Upc, Ean, Code39, Itf, Codabar, Code93, Code128, QrCode };

// The option property: a symbol's type and its numbers.
struct CodeOption {
    Symbol symbol = Symbol::Code128;
    int moduleWidth = 2; // dots, 2..4
    int height = 72;     // dots, 24..240
    bool text = false;   // human-readable text under a barcode
    int cellSize = 3;    // QR Code module, dots, 3..8
    char level = 'L';    // QR Code error correction: L, M, Q or H
    bool operator==(const CodeOption&) const = default;
};

// One property line: the members it sets. Those that persist apply first, then the image,
// the code and the command print in that order, as the reference processor does.
struct Properties {
    std::optional<Alignment> alignment;
    std::optional<Widths> widths;
    std::optional<int> border;
    std::optional<bool> wrap;
    std::optional<CodeOption> option;
    std::optional<std::string> image; // the PNG file's bytes
    std::optional<std::string> code;  // UTF-8
    std::optional<std::string> command;
};

using Statement = std::variant<TextLine, Rule, Cut, Properties>;

struct Line {
    int number = 0; // from 1, as an editor counts them
    Statement statement;
};

struct Document {
    std::vector<Line> lines;
};

// UTF-8 text (a byte order mark is dropped), normalised to NFC. Refused, with the line and
// what is wrong: above kMostDocumentBytes, bytes that are not UTF-8, a property that does
// not parse (an unknown key, a member without ':', a value the key does not take), or braces
// outside a property.
Result<Document> ReadReceiptLine(std::string_view text);

} // namespace vaskor::receiptline
