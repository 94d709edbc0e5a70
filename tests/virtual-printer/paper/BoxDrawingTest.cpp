// SPDX-License-Identifier: MIT
// Box-drawing characters join their neighbours: every line reaches the edge of its cell at
// the place where the line of the next cell comes in, and the lines inside a cell meet.
#include "tools/virtual-printer/paper/GlyphCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace vaskor::vp {
namespace {

bool Dark(const QImage& cell, int x, int y) {
    return cell.pixelColor(x, y).lightness() < 128;
}

// The dots of one edge of the cell that are dark: left, right, top or bottom.
std::vector<bool> Edge(const QImage& cell, char side) {
    std::vector<bool> dots;
    const bool across = side == 't' || side == 'b';
    const int length = across ? cell.width() : cell.height();
    for (int i = 0; i < length; ++i) {
        const int x = across ? i : side == 'l' ? 0 : cell.width() - 1;
        const int y = across ? (side == 't' ? 0 : cell.height() - 1) : i;
        dots.push_back(Dark(cell, x, y));
    }
    return dots;
}

int Runs(const std::vector<bool>& dots) {
    int runs = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        runs += dots[i] && (i == 0 || !dots[i - 1]);
    }
    return runs;
}

// Groups of dark dots that touch, side by side or corner to corner.
int Pieces(const QImage& cell) {
    std::vector<int> seen(std::size_t(cell.width() * cell.height()), 0);
    int pieces = 0;
    for (int start = 0; start < cell.width() * cell.height(); ++start) {
        if (seen[std::size_t(start)] || !Dark(cell, start % cell.width(), start / cell.width())) {
            continue;
        }
        ++pieces;
        std::vector<int> open{start};
        seen[std::size_t(start)] = 1;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % cell.width() + dx, y = at / cell.width() + dy;
                    const int next = y * cell.width() + x;
                    if (x >= 0 && y >= 0 && x < cell.width() && y < cell.height() &&
                        !seen[std::size_t(next)] && Dark(cell, x, y)) {
                        seen[std::size_t(next)] = 1;
                        open.push_back(next);
                    }
                }
            }
        }
    }
    return pieces;
}

struct Case {
    char32_t character;
    const char* lines; // leaving by the left, right, top, bottom edge: 0, 1 or 2 (double)
    int pieces;
};

const Case kCases[] = {
    {U'─', "1100", 1}, {U'│', "0011", 1}, {U'┌', "0101", 1}, {U'┘', "1010", 1}, {U'├', "0111", 1},
    {U'┬', "1101", 1}, {U'┼', "1111", 1}, {U'╭', "0101", 1}, {U'╮', "1001", 1}, {U'╰', "0110", 1},
    {U'╯', "1010", 1}, {U'═', "2200", 2}, {U'║', "0022", 2}, {U'╔', "0202", 2}, {U'╝', "2020", 2},
    {U'╦', "2202", 3}, {U'╠', "0222", 3}, {U'╬', "2222", 4}, {U'╞', "0211", 1}, {U'╡', "2011", 1},
    {U'╪', "2211", 1}, {U'╫', "1122", 1}, {U'╒', "0201", 1}, {U'╙', "0120", 1}, {U'╤', "2201", 2},
    {U'╨', "1120", 1},
};

TEST(BoxDrawing, LinesReachTheEdgesWhereTheNeighboursComeIn) {
    for (const int font : {0, 1}) {
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::to_string(font) + (bold ? " bold" : ""));
            // Where a single or double line crosses each edge: as the plain rules do.
            const QImage single = GlyphCache::Draw(U'┼', font, bold);
            const QImage doubled = GlyphCache::Draw(U'╬', font, bold);
            for (const Case& c : kCases) {
                SCOPED_TRACE(QString::fromUcs4(&c.character, 1).toStdString());
                const QImage cell = GlyphCache::Draw(c.character, font, bold);
                for (int i = 0; i < 4; ++i) {
                    const char side = "lrtb"[i];
                    const std::vector<bool> edge = Edge(cell, side);
                    const char lines = c.lines[i];
                    EXPECT_EQ(Runs(edge), lines - '0') << side;
                    if (lines != '0') {
                        EXPECT_EQ(edge, Edge(lines == '1' ? single : doubled, side)) << side;
                    }
                }
                EXPECT_EQ(Pieces(cell), c.pieces);
            }
        }
    }
}

TEST(BoxDrawing, BlocksFillTheirShareOfTheCell) {
    const struct {
        char32_t character;
        int darkRows, darkColumns; // of font A's 12 x 24 cell
    } blocks[] = {{U'█', 24, 12}, {U'▁', 3, 12}, {U'▄', 12, 12}, {U'▀', 12, 12},
                  {U'▏', 24, 2},  {U'▌', 24, 6}, {U'▐', 24, 6},  {U'▕', 24, 2}};
    for (const auto& block : blocks) {
        SCOPED_TRACE(QString::fromUcs4(&block.character, 1).toStdString());
        const QImage cell = GlyphCache::Draw(block.character, 0, false);
        int dark = 0;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                dark += Dark(cell, x, y);
            }
        }
        EXPECT_EQ(dark, block.darkRows * block.darkColumns);
    }
}

} // namespace
} // namespace vaskor::vp
