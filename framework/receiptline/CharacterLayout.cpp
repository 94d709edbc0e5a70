// SPDX-License-Identifier: MIT
#include "framework/receiptline/CharacterLayout.h"

#include "framework/receiptline/UnicodeText.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace vaskor::receiptline {

namespace {

using Cell = std::vector<Glyph>;

// Columns of a line placed on the paper.
struct Geometry {
    std::vector<int> widths; // 0 for a hidden column
    std::vector<int> starts; // of each column, hidden ones too
    int left = 0;
    int total = 0;
    std::vector<int> borders; // positions of a ruled table's vertical rules
};

// The most columns that still get one character each beside their rules or gaps. On 48 characters
// a ruled table holds (48 - 1) / 2 = 23, as 23 characters and 24 rules make 47; a gap of 1 allows
// 49 / 2 = 24.
int mostColumns(int columns, int border) {
    return border < 0 ? (columns - 1) / 2 : (columns + border) / (border + 1);
}

// Room taken by rules or gaps: n visible columns have n + 1 rules but n - 1 gaps. None visible is
// a case of its own, or a ruled table would count one rule and a line with gaps a negative width.
int bordersOf(int visible, int border) {
    if (visible == 0) {
        return 0;
    }
    return border < 0 ? visible + 1 : border * (visible - 1);
}

// Fixed widths give way, the widest first (the last of equals), until every shared column
// has a character.
void shareOut(std::vector<int>& widths, int columns, int border) {
    for (int& width : widths) {
        width = std::min(width, columns);
    }
    const auto visible = int(std::ranges::count_if(widths, [](int w) { return w != 0; }));
    const auto shared = int(std::ranges::count(widths, kShare));
    const int fixed = std::accumulate(widths.begin(), widths.end(), 0,
                                      [](int sum, int w) { return sum + std::max(w, 0); });
    int free = columns - fixed - bordersOf(visible, border);
    // With no shared column the loop still runs while free is negative, so fixed widths alone are
    // made to fit: 30 and 30 on 48 with a gap of 1 start at free = -13 and end as 24 and 23.
    while (shared > free) {
        auto widest = std::ranges::max_element(widths.rbegin(), widths.rend());
        if (*widest <= 1) {
            break;
        }
        --*widest;
        ++free;
    }
    int index = 0;
    for (int& width : widths) {
        if (width == kShare) {
            // The growing index hands the remainder to the last shared columns: free 10 over 3
            // gives 10 / 3, 11 / 3 and 12 / 3, that is 3, 3 and 4, which adds up to 10 again.
            width = (free + index++) / shared;
        }
    }
}

// Cuts the list of columns to what fits, settles the widths, then walks them from left to right
// for starts and borders. Two automatic columns in a ruled table on 48 characters, with no room to
// spare, get widths 22 and 23, starts 1 and 24, and borders 0, 23 and 47.
Geometry geometryFor(const Widths& widths, size_t columnCount, int columns, int border,
                     Alignment alignment) {
    Geometry geometry;
    geometry.widths = widths.automatic ? std::vector<int>(columnCount, kShare) : widths.values;
    geometry.widths.resize(std::min(geometry.widths.size(), size_t(mostColumns(columns, border))));
    shareOut(geometry.widths, columns, border);
    const auto visible = int(std::ranges::count_if(geometry.widths, [](int w) { return w > 0; }));
    geometry.total = std::accumulate(geometry.widths.begin(), geometry.widths.end(), 0) +
                     bordersOf(visible, border);
    // The numeric value of the alignment multiplies the spare room, so the order of the enum
    // matters here: 0 keeps the columns at the margin, 1 centres them and 2 moves them to the
    // right edge.
    geometry.left = (columns - geometry.total) * int(alignment) / 2;
    int x = geometry.left;
    const int gap = border < 0 ? 1 : border;
    if (border < 0 && visible > 0) {
        geometry.borders.push_back(x++);
    }
    for (const int width : geometry.widths) {
        // A hidden column gets a start but does not move x, so starts keeps the same indices as
        // widths.
        geometry.starts.push_back(x);
        if (width > 0) {
            x += width;
            if (border < 0) {
                geometry.borders.push_back(x);
            }
            x += gap;
        }
    }
    return geometry;
}

// By character: a row ends when the next character does not fit or the row is full; a
// character wider than the column is dropped.
std::vector<Cell> wrapped(const Cell& glyphs, int width) {
    std::vector<Cell> rows;
    Cell row;
    int used = 0;
    auto endRow = [&] {
        rows.push_back(std::move(row));
        row.clear();
        used = 0;
    };
    for (const Glyph& glyph : glyphs) {
        if (glyph.character == kBreak) {
            // A break ends the row even when it holds nothing, which gives a blank row.
            endRow();
            continue;
        }
        const int w = glyph.style.width;
        if (w > width) {
            continue;
        }
        if (used + w > width) {
            endRow();
        }
        row.push_back(glyph);
        used += w;
        if (used == width) {
            endRow();
        }
    }
    if (!row.empty()) {
        endRow();
    }
    return rows;
}

int widthOf(const Cell& cell) {
    return std::accumulate(cell.begin(), cell.end(), 0,
                           [](int sum, const Glyph& g) { return sum + g.style.width; });
}

// How many places go before the text when rest places are spare. Centring gives the odd place to
// the left side: 5 spare puts 3 before and 2 after.
int offsetIn(Alignment alignment, int rest) {
    switch (alignment) {
    case Alignment::Left:
        return 0;
    case Alignment::Center:
        return (rest + 1) / 2;
    case Alignment::Right:
        break;
    }
    return rest;
}

void appendGlyphs(std::vector<Run>& runs, const Cell& cell) {
    for (const Glyph& glyph : cell) {
        // Rule runs are never extended, since asPlainText treats the whole run by its flag.
        if (runs.empty() || runs.back().rule || runs.back().style != glyph.style) {
            runs.push_back({{}, glyph.style, false});
        }
        runs.back().text += glyph.character;
    }
}

void appendSpaces(std::vector<Run>& runs, int count) {
    // The spaces take the default style, so the style of the text beside them does not spread into
    // the padding. A zero or negative count adds nothing, which RunsFromMargin relies on.
    if (count > 0) {
        appendGlyphs(runs, Cell(size_t(count), Glyph{U' ', {}}));
    }
}

void appendRule(std::vector<Run>& runs, std::u32string text) {
    runs.push_back({std::move(text), {}, true});
}

int heightOf(const std::vector<Piece>& pieces) {
    int height = 1;
    for (const Piece& piece : pieces) {
        for (const Run& run : piece.runs) {
            height = std::max(height, run.style.height);
        }
    }
    return height;
}

// A ruled table's outline at a row: where its vertical rules are.
struct Frame {
    // In ascending order, as geometryFor builds them: Has does a binary search, and Left and Right
    // take the ends.
    std::vector<int> borders;

    bool Empty() const { return borders.empty(); }
    int Left() const { return borders.front(); }
    int Right() const { return borders.back(); }
    bool Has(int x) const { return std::ranges::binary_search(borders, x); }
    bool Spans(int from, int to) const { return !Empty() && from >= Left() && to <= Right(); }
};

// Box drawing for a horizontal line of the table between the frame above and the one below
// (either may be empty: the top and bottom lines).
std::u32string tableLine(const Frame& above, const Frame& below, int& left) {
    std::set<int> ends;
    for (const Frame* frame : {&above, &below}) {
        if (!frame->Empty()) {
            ends.insert(frame->Left());
            ends.insert(frame->Right());
        }
    }
    // At least one frame must have borders, or ends is empty and there is nothing to read. openRow
    // and closeTable each pass one that is not empty.
    left = *ends.begin();
    std::u32string line;
    for (int x = left; x <= *ends.rbegin(); ++x) {
        const bool up = above.Has(x);
        const bool down = below.Has(x);
        const bool leftward = above.Spans(x - 1, x) || below.Spans(x - 1, x);
        const bool rightward = above.Spans(x, x + 1) || below.Spans(x, x + 1);
        if (!up && !down) {
            line += leftward && rightward ? U'─' : U' ';
            continue;
        }
        static constexpr char32_t kJunctions[2][2][2][2] = {
            // [up][down][left][right]
            {{{U'─', U'─'}, {U'─', U'─'}}, {{U'│', U'┌'}, {U'┐', U'┬'}}},
            {{{U'│', U'└'}, {U'┘', U'┴'}}, {{U'│', U'├'}, {U'┤', U'┼'}}},
        };
        // With rules at 0 and 4 above and at 0, 2 and 4 below, the line is ├─┬─┤: position 2 has
        // no rule above, one below, and line on both sides.
        line += kJunctions[up][down][leftward][rightward];
    }
    return line;
}

// Walks the statements in document order and fills the sheet. Properties change the members below,
// and those values hold for later statements until changed again. An open ruled table is known by
// last_ not being empty, so whatever ends a table has to go through closeTable to get its bottom
// line. Finish moves the sheet out, so it is the last call on a composer.
class Composer {
  public:
    explicit Composer(int columns) { sheet_.columns = columns; }

    Result<Done> Add(const Line& line) {
        return std::visit([&](const auto& statement) { return add(statement, line.number); },
                          line.statement);
    }

    Sheet Finish() {
        closeTable();
        return std::move(sheet_);
    }

  private:
    Result<Done> add(const TextLine& text, int number) {
        const Geometry geometry =
            geometryFor(widths_, text.columns.size(), sheet_.columns, border_, alignment_);
        std::vector<std::vector<Cell>> cells;
        size_t rows = 1;
        // With set widths, text columns beyond them are not laid out, and widths beyond the text
        // give empty cells.
        for (size_t i = 0; i < geometry.widths.size(); ++i) {
            const Cell none;
            const Cell& glyphs = i < text.columns.size() ? text.columns[i].glyphs : none;
            cells.push_back(geometry.widths[i] > 0 ? wrapped(glyphs, geometry.widths[i])
                                                   : std::vector<Cell>{});
            // Without wrapping only the first row stays, so text after a line break goes too.
            if (!wrap_ && cells.back().size() > 1) {
                cells.back().resize(1);
            }
            rows = std::max(rows, cells.back().size());
        }
        // This has to come before openRow, as drawing a table line needs at least one border.
        if (geometry.borders.empty() && border_ < 0) {
            return Refused("receiptline.documento", "ReceiptLine linha ", std::to_string(number),
                           ": tabela sem coluna visivel (width)");
        }
        if (border_ < 0) {
            openRow(Frame{geometry.borders});
        }
        for (size_t r = 0; r < rows; ++r) {
            Row row;
            row.pieces = border_ < 0 ? tableRow(text, geometry, cells, r)
                                     : plainRow(text, geometry, cells, r);
            row.height = heightOf(row.pieces);
            sheet_.items.push_back(std::move(row));
        }
        return Done{};
    }

    static Alignment alignmentOf(const TextLine& text, size_t column) {
        return column < text.columns.size() ? text.columns[column].alignment : Alignment::Center;
    }

    // A cell that has no row here prints a space at its start; an empty row prints nothing.
    static std::vector<Piece> plainRow(const TextLine& text, const Geometry& geometry,
                                       const std::vector<std::vector<Cell>>& cells, size_t r) {
        std::vector<Piece> pieces;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int width = geometry.widths[i];
            if (width <= 0) {
                continue;
            }
            Piece piece{geometry.starts[i], {}};
            if (r >= cells[i].size()) {
                appendSpaces(piece.runs, 1);
            } else if (!cells[i][r].empty()) {
                piece.column += offsetIn(alignmentOf(text, i), width - widthOf(cells[i][r]));
                appendGlyphs(piece.runs, cells[i][r]);
            }
            if (!piece.runs.empty()) {
                pieces.push_back(std::move(piece));
            }
        }
        return pieces;
    }

    // Makes one piece of the whole row, with a rule first and one after each visible column, so
    // its rules fall on geometry.borders and meet the junctions of the lines above and below.
    static std::vector<Piece> tableRow(const TextLine& text, const Geometry& geometry,
                                       const std::vector<std::vector<Cell>>& cells, size_t r) {
        Piece piece{geometry.borders.front(), {}};
        appendRule(piece.runs, U"│");
        for (size_t i = 0; i < cells.size(); ++i) {
            const int width = geometry.widths[i];
            if (width <= 0) {
                continue;
            }
            const Cell none;
            const Cell& cell = r < cells[i].size() ? cells[i][r] : none;
            const int offset = offsetIn(alignmentOf(text, i), width - widthOf(cell));
            appendSpaces(piece.runs, offset);
            appendGlyphs(piece.runs, cell);
            appendSpaces(piece.runs, width - widthOf(cell) - offset);
            appendRule(piece.runs, U"│");
        }
        return {std::move(piece)};
    }

    // In a ruled table the separator is only noted, since its junctions depend on the next row's
    // columns. Several in a row give one line, one before the first row gives none, and one after
    // the last row gives way to the bottom line.
    Result<Done> add(const Rule&, int) {
        if (border_ < 0) {
            separatorPending_ = !last_.Empty();
            return Done{};
        }
        // A column count of 1 makes automatic widths span the whole line.
        const Geometry geometry = geometryFor(widths_, 1, sheet_.columns, border_, alignment_);
        // Widths that hide every column leave a rule of nothing, placed as one.
        Piece piece{geometry.left, {}};
        appendRule(piece.runs, std::u32string(size_t(geometry.total), U'─'));
        sheet_.items.push_back(Row{{std::move(piece)}, 1});
        return Done{};
    }

    Result<Done> add(const Cut&, int) {
        // The bottom line has to reach the paper before the cut. border_ stays, so the next text
        // row opens a new table.
        closeTable();
        sheet_.items.push_back(PaperCut{});
        return Done{};
    }

    // Settings are taken first and content after, in the fixed order image, code, command, so a
    // line's own width, alignment and option count for its picture or code however its members are
    // ordered.
    Result<Done> add(const Properties& properties, int number) {
        if (properties.border) {
            // Asking for ruled lines again leaves an open table open.
            if (*properties.border != kLineBorder) {
                closeTable();
            }
            border_ = *properties.border;
        }
        alignment_ = properties.alignment.value_or(alignment_);
        widths_ = properties.widths.value_or(widths_);
        wrap_ = properties.wrap.value_or(wrap_);
        option_ = properties.option.value_or(option_);
        if (properties.image) {
            sheet_.items.push_back(Picture{number, *properties.image, area()});
        }
        if (properties.code) {
            sheet_.items.push_back(Code{number, *properties.code, option_, area()});
        }
        if (properties.command) {
            sheet_.items.push_back(RawCommand{number, *properties.command});
        }
        return Done{};
    }

    Area area() const {
        const Geometry geometry = geometryFor(widths_, 1, sheet_.columns, border_, alignment_);
        return {geometry.left, geometry.total};
    }

    // The top line before a table's first row, a separator where one was asked for.
    void openRow(Frame frame) {
        if (last_.Empty()) {
            tableLine({}, frame);
        } else if (separatorPending_) {
            tableLine(last_, frame);
        }
        separatorPending_ = false;
        // Keeps the newest row's rules, which the next separator or the bottom line has to meet.
        last_ = std::move(frame);
    }

    void closeTable() {
        if (!last_.Empty()) {
            tableLine(last_, {});
        }
        last_ = {};
        separatorPending_ = false;
    }

    void tableLine(const Frame& above, const Frame& below) {
        int left = 0;
        // The member hides the free function of the same name, so the call names the namespace.
        std::u32string line = receiptline::tableLine(above, below, left);
        Piece piece{left, {}};
        appendRule(piece.runs, std::move(line));
        sheet_.items.push_back(Row{{std::move(piece)}, 1});
    }

    Sheet sheet_;
    Alignment alignment_ = Alignment::Center;
    Widths widths_;
    int border_ = 1;
    bool wrap_ = true;
    CodeOption option_;
    Frame last_; // the last row of the open table; empty when none is open
    bool separatorPending_ = false;
};

// Only rule runs are changed, so box drawing characters typed in the text come out as typed. In a
// rule run corners and junctions become '+'.
char32_t asPlainText(const Run& run, char32_t character) {
    if (!run.rule) {
        return character;
    }
    switch (character) {
    case U'─':
        return U'-';
    case U'│':
        return U'|';
    case U' ':
        return U' ';
    default:
        return U'+';
    }
}

} // namespace

// Feeds the lines in order and stops at the first refusal, which gives up the sheet begun so far.
Result<Sheet> LayOut(const Document& document, int columns) {
    Composer composer(columns);
    for (const Line& line : document.lines) {
        if (Result<Done> added = composer.Add(line); !added) {
            return added.Error();
        }
    }
    return composer.Finish();
}

std::vector<Run> RunsFromMargin(const Row& row) {
    std::vector<Run> runs;
    int column = 0;
    for (const Piece& piece : row.pieces) {
        // A piece at column 5 with three characters of width 2 ends at 11, so a next piece at 20
        // gets 9 spaces.
        appendSpaces(runs, piece.column - column);
        column = std::max(column, piece.column);
        for (const Run& run : piece.runs) {
            runs.push_back(run);
            column += int(run.text.size()) * run.style.width;
        }
    }
    return runs;
}

std::string TextRendering(const Sheet& sheet) {
    std::string text;
    for (const Item& item : sheet.items) {
        const Row* row = std::get_if<Row>(&item);
        if (row == nullptr) {
            continue;
        }
        std::u32string line;
        for (const Run& run : RunsFromMargin(*row)) {
            for (const char32_t character : run.text) {
                line += asPlainText(run, character);
                // Needs a width of at least 1; 0 would wrap round to a huge count here.
                line.append(size_t(run.style.width - 1), U' ');
            }
        }
        text += ToUtf8(line) + "\n";
    }
    return text;
}

} // namespace vaskor::receiptline
