// SPDX-License-Identifier: MIT
#pragma once
// A ReceiptLine document laid out in characters exactly as the reference processor lays it
// out: columns sized and placed in the line, text wrapped by character within them (a
// double-width character takes two places), ruled tables with their junctions. Rows are
// pieces of styled text placed at a character column; pictures, codes, raw commands and
// cuts come between them. The plain-text rendering is the reference's text output.

#include "framework/base/Result.h"
#include "framework/receiptline/ReceiptLineDocument.h"

#include <string>
#include <variant>
#include <vector>

namespace vaskor::receiptline {

// Characters of one style. Rule characters are box drawing (U+2500...), which a printer
// prints from its code table and the plain text shows as '-', '|' and '+'.
struct Run {
    std::u32string text;
    Style style;
    bool rule = false;
};

struct Piece {
    int column = 0; // from 0, the line's first character
    std::vector<Run> runs;
};

// One printed line, its pieces left to right; as tall as its tallest character.
struct Row {
    std::vector<Piece> pieces;
    int height = 1;
};

// The part of the line a picture or a code is centred in: the columns' width, placed by
// the alignment.
struct Area {
    int left = 0;
    int width = 0;
};

struct Picture {
    int line = 0;
    std::string png;
    Area area;
};

struct Code {
    int line = 0;
    std::string data;
    CodeOption option;
    Area area;
};

struct RawCommand {
    int line = 0;
    std::string bytes;
};

struct PaperCut {};

using Item = std::variant<Row, Picture, Code, RawCommand, PaperCut>;

struct Sheet {
    int columns = 48;
    std::vector<Item> items;
};

// Refused only for a ruled table row whose widths hide every column.
Result<Sheet> LayOut(const Document& document, int columns);

// The row's runs from the line's first column, the room between its pieces filled with
// spaces: what a printer prints from its left margin.
std::vector<Run> RunsFromMargin(const Row& row);

// One line of text per row, each character followed by a space for each extra width, no
// trailing padding; pictures, codes, commands and cuts show nothing, as in the reference.
std::string TextRendering(const Sheet& sheet);

} // namespace vaskor::receiptline
