// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/LineTranscript.h"

#include "support/Utf8.h"
#include "tools/virtual-printer/paper/GlyphCache.h"

#include <algorithm>

namespace vaskor::vp {
namespace {

struct Cells {
    int first = 0;
    int count = 0; // 0: a picture, which the transcript leaves out
};

int CellWidth(const TextModes& modes) {
    return GlyphCache::Cell(modes.font).width + modes.rightSpacing;
}

// Characters that follow each other take the cells after each other, as they always have
// (a line may mix fonts); one the print position was moved to takes the cell nearest to
// where it was printed, so half a cell to the right of a cell is the next one.
std::vector<Cells> CellsOf(const std::vector<PlacedGlyph>& line, int shift) {
    std::vector<Cells> cells(line.size());
    int end = -1, next = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i].picture >= 0) {
            continue;
        }
        const TextModes& modes = line[i].modes;
        const int x = line[i].x + shift, unit = CellWidth(modes);
        cells[i] = {x == end ? next : (x + unit / 2) / unit, modes.widthScale};
        end = x + Advance(modes);
        next = cells[i].first + modes.widthScale;
    }
    return cells;
}

// Which character each cell shows. Where the print position was moved back over what is
// there, a character drawn over another keeps the first, and takes the place of a space.
std::vector<int> CellOwners(const std::vector<PlacedGlyph>& line, const std::vector<Cells>& cells) {
    std::vector<int> owners;
    const auto takenBy = [&](int cell) {
        const int owner = owners[std::size_t(cell)];
        return owner >= 0 && line[std::size_t(owner)].character != U' ';
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto [first, count] = cells[i];
        if (count == 0) {
            continue;
        }
        owners.resize(std::max(owners.size(), std::size_t(first + count)), -1);
        bool free = true;
        for (int cell = first; cell < first + count; ++cell) {
            free = free && !takenBy(cell);
        }
        if (!free) {
            continue;
        }
        for (int cell = first; cell < first + count; ++cell) {
            if (const int space = owners[std::size_t(cell)]; space >= 0) {
                const Cells spaceCells = cells[std::size_t(space)];
                std::fill_n(owners.begin() + spaceCells.first, spaceCells.count, -1);
            }
        }
        std::fill_n(owners.begin() + first, count, int(i));
    }
    return owners;
}

std::string Label(const TextModes& modes, TranscriptForm form) {
    std::string label;
    const auto add = [&](const std::string& part) { label += (label.empty() ? "" : " ") + part; };
    if (form == TranscriptForm::Cells) {
        if (modes.widthScale != 1 || modes.heightScale != 1) {
            add(std::to_string(modes.widthScale) + "x" + std::to_string(modes.heightScale));
        }
        if (modes.bold) {
            add("bold");
        }
        if (modes.underline > 0) {
            add("underline");
        }
    }
    if (modes.reverse) {
        add("reversed");
    }
    return label;
}

// Text printed alike, side by side: "reversed "Total" at 44".
struct Run {
    std::string label;
    std::string text;
    int column = 0; // of its first character, from 1
    int end = 0;    // the column after its last cell
};

std::string Marks(const std::vector<Run>& runs) {
    std::string marks;
    for (const Run& run : runs) {
        marks += (marks.empty() ? "[" : "; ") + run.label + " \"" + run.text + "\" at " +
                 std::to_string(run.column);
    }
    return marks.empty() ? marks : marks + "]";
}

} // namespace

int Advance(const TextModes& modes) {
    return CellWidth(modes) * modes.widthScale;
}

LineTranscript Transcribe(const std::vector<PlacedGlyph>& line, TranscriptForm form, int shift) {
    const bool cellsForm = form == TranscriptForm::Cells;
    const std::vector<Cells> cells = CellsOf(line, cellsForm ? shift : 0);
    const std::vector<int> owners = CellOwners(line, cells);
    LineTranscript transcript;
    std::vector<Run> runs;
    int column = 1;
    for (std::size_t cell = 0; cell < owners.size();) {
        if (owners[cell] < 0) {
            transcript.text += ' ';
            ++column, ++cell;
            continue;
        }
        const PlacedGlyph& glyph = line[std::size_t(owners[cell])];
        const int count = cells[std::size_t(owners[cell])].count;
        const std::string character = EncodeUtf8(glyph.character);
        const int width = cellsForm ? count : 1;
        const std::string label = Label(glyph.modes, form);
        if (!label.empty() && !runs.empty() && runs.back().label == label &&
            runs.back().end == column) {
            runs.back().text += character;
            runs.back().end += width;
        } else if (!label.empty()) {
            runs.push_back({label, character, column, column + width});
        }
        transcript.text += character + std::string(std::size_t(width - 1), ' ');
        column += width;
        cell += std::size_t(count);
    }
    transcript.marks = Marks(runs);
    return transcript;
}

} // namespace vaskor::vp
