// SPDX-License-Identifier: MIT
// What the transcript says of a line: text in the cells the print position put it in, marks
// for what it shows differently, the rules of ReceiptLine's tables as box-drawing characters.
#include "tools/virtual-printer/paper/LineTranscript.h"
#include "tests/virtual-printer/harness/EscPosBytes.h"
#include "tests/virtual-printer/harness/PaperFeed.h"

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

using namespace test;

// Feeds ESC/POS bytes to a simulated paper, cuts it, and compares the transcript with what a
// reader should see. One test holds a table of byte streams against literal text in both
// transcript forms; the other holds pairs of streams against each other, with no literal
// expectation. Both go through TranscriptOf, which strips the cut mark. Positions are in dots on a
// 576-dot paper, so with font A's 12-dot cells a line has 48 cells, and the expected runs of
// spaces follow from dividing by 12.
const std::string kReverse = Bytes({0x1D, 'B', 1}), kNoReverse = Bytes({0x1D, 'B', 0});
const std::string kKatakana = Bytes({0x1B, 't', 1});
const std::string kCentre = Bytes({0x1B, 'a', 1});
const std::string kBold = Bytes({0x1B, 'E', 1}), kNoBold = Bytes({0x1B, 'E', 0});

std::string Spaces(int count) {
    return std::string(std::size_t(count), ' ');
}

// The transcript of what the bytes printed, up to the cut.
std::string TranscriptOf(const std::string& bytes, TranscriptForm form) {
    // A fresh printer for each call, so modes set by one stream, such as the code table or the
    // margin, can't leak into the next.
    Paper paper({}, 576, PrinterModel::Default(), form);
    // The cut is what moves the printed lines into receipts; without it at(0) would throw.
    paper << bytes + kFullCut;
    const std::string& transcript = paper.receipts.at(0).transcript;
    // Drops the cut mark and what follows it, so the expected texts hold just the printed lines
    // and their notes.
    return transcript.substr(0, transcript.find("---------- full cut"));
}

// One stream and its expected transcript, with notes in square brackets on lines of their own.
struct Case {
    const char* what;
    std::string bytes;
    std::string text;       // the transcript in the text form
    std::string cells = {}; // in the cells form; empty: the same
};

// Must stay below the byte constants, which are built at start-up in the order they are written.
// The spaces are worked out from dots: in the first case 288 + 240 = 528 dots is cell 44, and
// "Item" fills four, leaving 40. In the double-width case 516 dots is cell 43 and "Total" covers
// ten cells, leaving 33 spaces in both forms, though the text form writes its letters without the
// second cells.
const Case kCases[] = {
    {"a row of ReceiptLine's: each column moved to with ESC $ and ESC \\, in dots",
     AbsolutePosition(0) + RelativePosition(0) + "Item" + AbsolutePosition(288) +
         RelativePosition(240) + "1.00\n",
     "Item" + Spaces(40) + "1.00\n"},
    {"half a cell to the right is the next cell: 258 dots is cell 22",
     AbsolutePosition(0) + RelativePosition(258) + "Hello\n", Spaces(22) + "Hello\n"},
    {"a move left, as ReceiptLine draws a table's rules before its text",
     kKatakana + "\x96" + RelativePosition(420) + "\x96" + AbsolutePosition(12) + "Mesa\n",
     "│Mesa" + Spaces(31) + "│\n"},
    {"a move left of the start, or past the print area's end, is not taken",
     "ab" + RelativePosition(-48) + AbsolutePosition(600) + "c\n", "abc\n"},
    {"GS L starts every line further right; ESC a justifies only the paper",
     LeftMargin(24) + "Hi\n" + kCentre + "Mid\n", "  Hi\n  Mid\n",
     // centred within the 552 dots right of the margin: 24 + 258 dots is cell 23.5
     "  Hi\n" + Spaces(24) + "Mid\n"},
    {"a double-width character once, or followed by the space of its second cell",
     CharacterSize(2, 1) + "Total" + CharacterSize(1, 1) + AbsolutePosition(516) + "12,00\n",
     "Total" + Spaces(33) + "12,00\n", "T o t a l " + Spaces(33) + "12,00\n[2x1 \"Total\" at 1]\n"},
    {"reversed text is marked; the cells form marks size, bold and underline too",
     "Total " + kReverse + "9,90" + kNoReverse + " " + kBold + "ok" + kNoBold +
         CharacterSize(2, 2) + "X\n",
     "Total 9,90 okX\n[reversed \"9,90\" at 7]\n",
     "Total 9,90 okX \n[reversed \"9,90\" at 7; bold \"ok\" at 12; 2x2 \"X\" at 14]\n"},
    {"text drawn over a space takes its place, drawn over text it leaves the first",
     "a    " + AbsolutePosition(12) + "b" + AbsolutePosition(0) + "c\n", "ab   \n"},
    {"font B's cells are 9 dots wide", Bytes({0x1B, 'M', 1}) + AbsolutePosition(90) + "x\n",
     Spaces(10) + "x\n"},
    {"code table 1, Katakana: ReceiptLine's rules and corners, and its katakana",
     kKatakana + "\x9C\x95\x95\x91\x95\x9D\n\x93\x8F\x92\x9E\x90\x9F\n\xB1\xB2\n",
     "╭──┬─╮\n├┼┤╰┴╯\nｱｲ\n"},
    {"GS L and GS W take effect at the beginning of a line only",
     "ab" + LeftMargin(24) + PrintAreaWidth(100) + "c\nd\n",
     "[GS L ignored: a line of text waits for its end]\n"
     "[GS W ignored: a line of text waits for its end]\nabc\nd\n"},
    {"a line wraps at the end of the print area",
     LeftMargin(12) + PrintAreaWidth(120) + std::string(12, 'x') + "\n",
     " xxxxxxxxxx\n[wrapped: the line above ran past the print area's edge (GS L, GS W)]\n xx\n"},
    {"kanji settings are taken and leave single-byte text alone",
     Bytes({0x1C, '(',  'A', 2, 0,    '0', 0, 0x1C, 'S', 0,    0,   0x1C, 'C',  '0', 0x1C, '-',
            '0',  0x1C, '!', 0, 0x1C, 'W', 0, 0x1C, '.', 0x1D, 'a', 0,    0x1B, ' ', 0}) +
         "ok\n",
     "ok\n"},
    {"what this printer does not draw is said once it is asked for",
     Bytes({0x1C, '&', 0x1B, 'R', 8, 0x1B, 'r', 1, 0x1B, 'R', 0, 0x1B, 'r', 0}) + "ok\n",
     "[kanji mode (FS &) not available: bytes read one by one in the code table]\n"
     "[international character set 8 (ESC R) not drawn: USA used]\n"
     "[second colour (ESC r) not drawn: printed in black]\nok\n"},
};

TEST(LineTranscript, ShowsTextInTheCellsItWasPrintedIn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TranscriptOf(c.bytes, TranscriptForm::Text), c.text);
        // An empty cells field means both forms must read alike, so the text expectation is used
        // again.
        EXPECT_EQ(TranscriptOf(c.bytes, TranscriptForm::Cells), c.cells.empty() ? c.text : c.cells);
    }
}

// ReceiptLine moves the print position where another sender prints spaces or justifies the
// line: printed alike, the two read alike, in the cells form even when only one justifies.
TEST(LineTranscript, StreamsThatPrintTheSameReadTheSame) {
    struct Pair {
        const char* what;
        std::string positioned, other;
        bool justified; // alike in the cells form only
    };
    // The dots and spaces of a pair must put the text in the same place. 528 dots is cell 44,
    // which is "Coffee" and 38 spaces; 480 is cell 40, which is "Mesa" in eight cells and 32
    // spaces. "Hello" is 60 dots wide, so centring starts it at (576 - 60) / 2 = 258; "Pedido 42"
    // in double width is 216, so it starts at 180.
    const Pair pairs[] = {
        {"columns", "Coffee" + AbsolutePosition(528) + "4,50\n", "Coffee" + Spaces(38) + "4,50\n",
         false},
        {"after double-width text",
         CharacterSize(2, 1) + "Mesa" + CharacterSize(1, 1) + AbsolutePosition(480) + "12\n",
         CharacterSize(2, 1) + "Mesa" + CharacterSize(1, 1) + Spaces(32) + "12\n", false},
        {"a left margin", LeftMargin(36) + "x\n", "   x\n", false},
        {"centred", AbsolutePosition(0) + RelativePosition(258) + "Hello\n", kCentre + "Hello\n",
         true},
        {"centred double size", RelativePosition(180) + CharacterSize(2, 2) + "Pedido 42\n",
         kCentre + CharacterSize(2, 2) + "Pedido 42\n", true},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        EXPECT_EQ(TranscriptOf(pair.positioned, TranscriptForm::Cells),
                  TranscriptOf(pair.other, TranscriptForm::Cells));
        // In the text form a line centred by ESC a starts at the first column, while one moved
        // there by dots keeps its leading spaces, so the two differ by design.
        if (!pair.justified) {
            EXPECT_EQ(TranscriptOf(pair.positioned, TranscriptForm::Text),
                      TranscriptOf(pair.other, TranscriptForm::Text));
        }
    }
}

} // namespace
} // namespace vaskor::vp
