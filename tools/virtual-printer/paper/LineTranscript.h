// SPDX-License-Identifier: MIT
#pragma once
// What one printed line says in the transcript. Text placed by ESC $, ESC \ or GS L stands at
// the character cell it was printed in, so that two streams that put the same text in the
// same places read the same, however each of them moved the print position.

#include "tools/virtual-printer/paper/PrinterState.h"

#include <string>
#include <vector>

namespace vaskor::vp {

// A character on a line, or a picture of the line (ESC * puts pictures into it).
struct PlacedGlyph {
    char32_t character;
    TextModes modes;
    int picture = -1;
    int x = 0; // dots from the paper's left edge, before the line is justified
};

// Dots a character takes across: its cell and its right spacing, times its width.
int Advance(const TextModes& modes);

enum class TranscriptForm {
    // The text as it reads: a double-width character is one character; the line starts where
    // GS L or ESC $ put it, wherever ESC a justifies it; reversed text is marked.
    Text,
    // A picture of the paper in character cells, as ReceiptLine's text rendering draws it: a
    // character is followed by a space for each cell more it covers, the line starts at its
    // cell after justification, and size, bold, underline and reverse are marked.
    Cells,
};

struct LineTranscript {
    std::string text;  // without the line end
    std::string marks; // "[reversed "Total" at 44]", or empty when nothing is marked
};

// shift: dots the justification moved the line by.
LineTranscript Transcribe(const std::vector<PlacedGlyph>& line, TranscriptForm form, int shift);

} // namespace vaskor::vp
