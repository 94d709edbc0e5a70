// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vaskor::vp {
namespace {

using K = CommandKind;

// The parser hands each command to its callback together with the bytes it was read from, and both
// are collected here. The commands show what was understood, and the joined bytes show that
// nothing was lost, doubled or reordered.
struct Parsed {
    std::vector<Command> commands;
    std::string raw; // every command's bytes, joined: must give back the stream
};

// Feeds the stream in pieces of the given size (0: whole).
Parsed Parse(const std::string& stream, std::size_t piece = 0) {
    Parsed parsed;
    // The callback appends to the local result by reference, so the result is declared before the
    // parser and filled while Feed runs. Bytes of a command still incomplete at the end reach
    // neither list.
    EscPosParser parser([&](const Command& c, std::string_view raw) {
        parsed.commands.push_back(c);
        parsed.raw.append(raw);
    });
    if (piece == 0) {
        parser.Feed(stream);
    }
    // The test for a piece of 0 keeps the loop from running after a whole feed, where adding 0
    // would never advance. substr shortens the last piece by itself.
    for (std::size_t at = 0; piece != 0 && at < stream.size(); at += piece) {
        parser.Feed(std::string_view(stream).substr(at, piece));
    }
    return parsed;
}

// Takes integers so that NUL and values above 127 can stand beside character literals. A plain
// string literal converted to std::string would end at its first NUL, and many commands here
// contain one.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes += char(v);
    }
    return bytes;
}

// Builds an expected command without a picture, leaving both scales at Command's own defaults.
// Cases whose data comes from Bytes mostly spell the braces out instead.
Command C(K kind, int value = 0, int extra = 0, std::string data = {}) {
    return {kind, value, extra, std::move(data)};
}

// For pictures, value holds the width in dots and extra the number of rows. A raster of 1 byte by
// 2 rows is therefore expected as 8 and 2, and its mode byte 51 as a scale of 2 by 2.
Command Picture(K kind, int width, int rows, std::string data, int scaleX = 1, int scaleY = 1) {
    return {kind, width, rows, std::move(data), scaleX, scaleY};
}

// The expected list is what one uninterrupted feed must yield, in order, with neighbouring text
// bytes as a single command.
struct Case {
    const char* what;
    std::string stream;
    std::vector<Command> expected;
};

// Expected pictures are in rows, most significant bit leftmost, even when sent in columns. In the
// 24-dot case the columns are 80 00 01 and 00 80 00: the first sets rows 0 and 23 of dot 0, the
// second row 8 of dot 1. With one byte per row, that gives 0x80 at index 0, 0x40 at index 8 and
// 0x80 at index 23. Two-byte numbers come low byte first, so 0x40, 2 is 576.
const std::vector<Case> kCases = {
    // What the driver library emits.
    {"reset and cancel kanji",
     Bytes({0x1B, '@', 0x1C, '.'}),
     {C(K::Initialize), C(K::CancelKanji)}},
    {"code table", Bytes({0x1B, 't', 2}), {C(K::SelectCodeTable, 2)}},
    {"bold, underline, size",
     Bytes({0x1B, 'E', 1, 0x1B, '-', 2, 0x1D, '!', 0x11}),
     {C(K::Bold, 1), C(K::Underline, 2), C(K::CharacterSize, 0x11)}},
    {"justify, font, feed",
     Bytes({0x1B, 'a', 1, 0x1B, 'M', 1, 0x1B, 'd', 5}),
     {C(K::Justify, 1), C(K::SelectFont, 1), C(K::FeedLines, 5)}},
    {"feed-and-cut carries a count",
     Bytes({0x1D, 'V', 65, 3, 0x1D, 'V', 66, 0}),
     {C(K::Cut, 65, 3), C(K::Cut, 66, 0)}},
    {"immediate cuts carry none",
     Bytes({0x1D, 'V', 0, 0x1D, 'V', 1}),
     {C(K::Cut, 0), C(K::Cut, 1)}},
    {"drawer pulse has five bytes", Bytes({0x1B, 'p', 0, 25, 250}), {C(K::DrawerPulse, 0, 25)}},
    {"barcode setup",
     Bytes({0x1D, 'h', 80, 0x1D, 'w', 2, 0x1D, 'H', 2, 0x1D, 'f', 1}),
     {C(K::BarcodeHeight, 80), C(K::BarcodeModule, 2), C(K::BarcodeHriPosition, 2),
      C(K::BarcodeHriFont, 1)}},
    {"barcode function B", Bytes({0x1D, 'k', 67, 3, '1', '2', '3'}), {C(K::Barcode, 67, 0, "123")}},
    {"barcode function A ends at NUL",
     Bytes({0x1D, 'k', 2, '1', '2', 0}),
     {C(K::Barcode, 67, 0, "12")}},
    {"code 128 set C keeps its pair bytes",
     Bytes({0x1D, 'k', 73, 4, '{', 'C', 1, 0x17}),
     {{K::Barcode, 73, 0, Bytes({'{', 'C', 1, 0x17})}}},
    {"QR model, size, level, store, print",
     Bytes({0x1D, '(',  'k',  4,   0,   0x31, 0x41, 0x32, 0,    0x1D, '(',  'k',  3,   0, 0x31,
            0x43, 5,    0x1D, '(', 'k', 3,    0,    0x31, 0x45, 51,   0x1D, '(',  'k', 5, 0,
            0x31, 0x50, 0x30, 'h', 'i', 0x1D, '(',  'k',  3,    0,    0x31, 0x51, 0x30}),
     {C(K::QrModel, 0x32), C(K::QrModuleSize, 5), C(K::QrErrorCorrection, 51),
      C(K::QrStore, 0, 0, "hi"), C(K::QrPrint)}},
    {"status query between text",
     "ab" + Bytes({0x10, 4, 1}) + "cd",
     {C(K::Text, 0, 0, "ab"), C(K::StatusQuery, 1), C(K::Text, 0, 0, "cd")}},
    {"line ends", "x\r\n", {C(K::Text, 0, 0, "x"), C(K::CarriageReturn), C(K::LineFeed)}},
    {"accented bytes are text", Bytes({0x87, 0xC6}), {{K::Text, 0, 0, Bytes({0x87, 0xC6})}}},
    {"line spacing set and given back",
     Bytes({0x1B, '3', 24, 0x1B, '2'}),
     {C(K::LineSpacing, 24), C(K::DefaultLineSpacing)}},
    {"real-time commands off",
     Bytes({0x1D, '(', 'D', 5, 0, 20, 1, 0, 2, 0}),
     {C(K::RealTimeSwitch, 0)}},
    // What ReceiptLine's ESC/POS sends besides.
    {"margin, print area, positions in dots: ESC \\ moves left when negative",
     Bytes({0x1D, 'L', 24, 0, 0x1D, 'W', 0x40, 2, 0x1B, '$', 0x20, 1, 0x1B, '\\', 0xF4, 0xFF}),
     {C(K::LeftMargin, 24), C(K::PrintAreaWidth, 576), C(K::AbsolutePosition, 288),
      C(K::RelativePosition, -12)}},
    {"reverse, right spacing, upside down, international set, colour, feed in dots",
     Bytes({0x1D, 'B', 1, 0x1B, ' ', 0, 0x1B, '{', 0, 0x1B, 'R', 8, 0x1B, 'r', 1, 0x1B, 'J', 16}),
     {C(K::Reverse, 1), C(K::RightSpacing, 0), C(K::UpsideDown, 0), C(K::InternationalSet, 8),
      C(K::PrintColour, 1), C(K::FeedDots, 16)}},
    {"status sent in turn, automatic status",
     Bytes({0x1D, 'r', '1', 0x1D, 'a', 0}),
     {C(K::TransmitStatus, '1'), C(K::AutomaticStatus, 0)}},
    {"kanji settings, each of its length",
     Bytes({0x1C, '(',  'A', 2,   0,    '0', 0, 0x1C, 'S', 1, 2,    0x1C, 'C',
            '0',  0x1C, '-', '0', 0x1C, '!', 4, 0x1C, 'W', 1, 0x1C, '&'}),
     {C(K::KanjiSetting), C(K::KanjiSetting, 1, 2), C(K::KanjiSetting, '0'),
      C(K::KanjiSetting, '0'), C(K::KanjiSetting, 4), C(K::KanjiSetting, 1), C(K::SelectKanji)}},
    // Pictures, every one handed on as rows.
    {"raster of 1 byte by 2 rows, then double size",
     Bytes({0x1D, 'v', '0', 0, 1, 0, 2, 0, 0xAA, 0x55, 0x1D, 'v', '0', 51, 1, 0, 1, 0, 0x81}),
     {Picture(K::RasterImage, 8, 2, Bytes({0xAA, 0x55})),
      Picture(K::RasterImage, 8, 1, Bytes({0x81}), 2, 2)}},
    {"graphics stored and printed",
     Bytes({0x1D, '(', 'L', 12,   0,    '0',  112, 48,  1, 2, 49,  9,
            0,    1,   0,   0xFF, 0x80, 0x1D, '(', 'L', 2, 0, '0', 50}),
     {Picture(K::GraphicsStore, 9, 1, Bytes({0xFF, 0x80}), 1, 2), C(K::GraphicsPrint)}},
    {"graphics with a four-byte length",
     Bytes({0x1D, '8', 'L', 11, 0, 0, 0, '0', 112, 48, 1, 1, 49, 8, 0, 1, 0, 0x3C}),
     {Picture(K::GraphicsStore, 8, 1, Bytes({0x3C}))}},
    {"24-dot columns become rows",
     Bytes({0x1B, '*', 33, 2, 0, 0x80, 0x00, 0x01, 0x00, 0x80, 0x00}),
     {Picture(K::ColumnImage, 2, 24, Bytes({0x80, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0,
                                            0,    0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0x80}))}},
    {"8-dot columns are three dots tall, two wide in single density",
     Bytes({0x1B, '*', 0, 1, 0, 0x81}),
     {Picture(K::ColumnImage, 1, 8, Bytes({0x80, 0, 0, 0, 0, 0, 0, 0x80}), 2, 3)}},
    // Sizes a printer cannot take: what follows is data, as it is on a printer.
    {"raster taller than 4095 rows",
     Bytes({0x1D, 'v', '0', 0, 1, 0, 0, 16}) + "ok",
     {{K::Refused, 0, 0, Bytes({0x1D, 'v', '0', 0, 1, 0, 0, 16})}, C(K::Text, 0, 0, "ok")}},
    {"raster of no rows",
     Bytes({0x1D, 'v', '0', 0, 1, 0, 0, 0}),
     {C(K::BadImage, 0, 0, "GS v 0 of 1 x 0 bytes holds no dots")}},
    {"graphics whose data does not match their size",
     Bytes({0x1D, '(', 'L', 11, 0, '0', 112, 48, 1, 1, 49, 9, 0, 1, 0, 0xFF}),
     {C(K::BadImage, 0, 0, "GS ( L 112 of 9 x 1 dots with 1 bytes of data")}},
    {"unknown column mode",
     Bytes({0x1B, '*', 5}) + "ok",
     {{K::Refused, 0, 0, Bytes({0x1B, '*', 5})}, C(K::Text, 0, 0, "ok")}},
    // Bytes the printer does not know are reported and skipped, never fatal.
    {"unknown escape skips two bytes",
     Bytes({0x1B, 0x99}) + "ok",
     {{K::Unknown, 0, 0, Bytes({0x1B, 0x99})}, C(K::Text, 0, 0, "ok")}},
    {"stray control byte",
     Bytes({0x07}) + "ok",
     {{K::Unknown, 0, 0, Bytes({0x07})}, C(K::Text, 0, 0, "ok")}},
    {"other FS ( functions are skipped whole",
     Bytes({0x1C, '(', 'E', 2, 0, 9, 9}) + "ok",
     {{K::Unknown, 0, 0, Bytes({0x1C, '(', 'E', 2, 0, 9, 9})}, C(K::Text, 0, 0, "ok")}},
    {"other GS ( functions are skipped whole",
     Bytes({0x1D, '(', 'A', 2, 0, 9, 9}) + "ok",
     {{K::Unknown, 0, 0, Bytes({0x1D, '(', 'A', 2, 0, 9, 9})}, C(K::Text, 0, 0, "ok")}},
};

void ExpectSame(const std::vector<Command>& actual, const std::vector<Command>& expected) {
    // Ends this helper at once when the counts differ, since the loop indexes both lists by the
    // same number. It returns only from the helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Adds the command's position to each failure message, as the expectations themselves do
        // not show which command differed.
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].value, expected[i].value);
        EXPECT_EQ(actual[i].extra, expected[i].extra);
        // For refused or unknown commands this compares the skipped bytes, and for bad images the
        // wording of the message.
        EXPECT_EQ(actual[i].data, expected[i].data);
        EXPECT_EQ(actual[i].scaleX, expected[i].scaleX);
        EXPECT_EQ(actual[i].scaleY, expected[i].scaleY);
    }
}

// Text runs split where the transport splits them; commands must not split at all.
std::vector<Command> JoinText(const std::vector<Command>& commands) {
    std::vector<Command> joined;
    for (const Command& c : commands) {
        // Only direct neighbours are merged. "ab", a status query and "cd" stay three commands, so
        // a command that moved within the text still shows up.
        if (c.kind == K::Text && !joined.empty() && joined.back().kind == K::Text) {
            joined.back().data += c.data;
        } else {
            joined.push_back(c);
        }
    }
    return joined;
}

TEST(EscPosParser, DecodesEveryCommandWholeAndByteByByte) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Parsed whole = Parse(c.stream);
        // Compared without joining, so a stream fed in one piece must give each run of text as one
        // command.
        ExpectSame(whole.commands, c.expected);
        EXPECT_EQ(whole.raw, c.stream);
        // Fed byte by byte, a run of text may arrive as several commands, so the text is joined
        // before comparing. A command of any other kind that came out in parts would still change
        // the count.
        ExpectSame(JoinText(Parse(c.stream, 1).commands), c.expected);
    }
}

// However the transport splits a stream, even garbage, the same commands come out.
using Stream = std::string (*)(std::mt19937&);

std::string RandomBytes(std::mt19937& generator) {
    // The distribution is over int because the standard does not allow char as its type; the cast
    // below brings the value back to one byte.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string stream;
    for (int i = 0; i < 200000; ++i) {
        stream += char(byte(generator));
    }
    return stream;
}

// Pieces of commands in any order: barcodes that end, or never end, commands cut anywhere.
std::string CommandPieces(std::mt19937& generator) {
    const std::string pieces[] = {Bytes({0x1D, 'k'}), Bytes({0}),   Bytes({2}),       Bytes({73}),
                                  Bytes({0x1B, '('}), Bytes({'k'}), Bytes({0x10, 4}), Bytes({0x1D}),
                                  Bytes({5}),         "\n"};
    // Both bounds are inclusive, so pick can return one more value than there are pieces. That
    // extra value chooses a run of 0 to 300 letters, which may be empty or outgrow the 255 bytes a
    // function A barcode can hold.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces)), run(0, 300);
    std::string stream;
    // The size is tested before a piece is added, so the stream may end up to 299 bytes past
    // 200000.
    while (stream.size() < 200000) {
        const std::size_t which = pick(generator);
        stream += which < std::size(pieces) ? pieces[which] : std::string(run(generator), 'A');
    }
    return stream;
}

// Random bytes, and command pieces where barcodes that never end are frequent.
class ChunkedStream : public testing::TestWithParam<Stream> {};

TEST_P(ChunkedStream, ChunkingNeverChangesTheCommands) {
    // The fixed seed repeats the same stream and the same cuts with a given standard library, so a
    // failure can be reproduced. The stream is drawn first and the piece sizes continue from the
    // same generator, so changing a stream function also moves the cuts.
    std::mt19937 generator(5);
    std::uniform_int_distribution<std::size_t> piece(1, 300);
    const std::string stream = GetParam()(generator);
    Parsed chunked;
    EscPosParser parser([&](const Command& c, std::string_view raw) {
        chunked.commands.push_back(c);
        chunked.raw.append(raw);
    });
    for (std::size_t at = 0; at < stream.size();) {
        // The last piece is clipped to what remains, so that at ends exactly at the stream's size
        // and the loop stops.
        const std::size_t size = std::min<std::size_t>(piece(generator), stream.size() - at);
        parser.Feed(std::string_view(stream).substr(at, size));
        at += size;
    }
    const Parsed whole = Parse(stream);
    // Both sides are joined, because the cuts decide only where text is split, and the single feed
    // serves as the reference.
    ExpectSame(JoinText(chunked.commands), JoinText(whole.commands));
    EXPECT_EQ(chunked.raw, whole.raw);
    // Every byte must be either handed out or still held, even when the stream ends inside a
    // command. The held count comes from the chunked parser, which the line above showed to have
    // handed out the same bytes.
    EXPECT_EQ(whole.raw.size() + parser.PartialBytes(), stream.size());
}

// The suffix depends on the position in Values, so the two lists must keep the same order. A third
// stream would also be called "Pieces", and GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Streams, ChunkedStream, testing::Values(RandomBytes, CommandPieces),
                         [](const auto& info) { return info.index == 0 ? "Random" : "Pieces"; });

TEST(EscPosParser, TruncatedCommandWaitsThenIsDroppedAsUnknown) {
    std::vector<Command> commands;
    EscPosParser parser([&](const Command& c, std::string_view) { commands.push_back(c); });
    // The length byte announces 10 bytes of data but only 2 follow. The command needs 14 bytes in
    // all and the parser holds 6 of them.
    parser.Feed(Bytes({0x1D, 'k', 73, 10, '{', 'B'}));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(parser.PartialBytes(), 6u);
    // Dropping hands the held bytes out as one unknown command and empties the parser. Without
    // that, the "next" fed below would be taken as more barcode data.
    parser.DropPartialCommand();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, K::Unknown);
    parser.Feed("next");
    EXPECT_EQ(commands.back().data, "next");
}

// Function A barcode data ends at a NUL and holds at most 255 bytes: a stream that never
// sends the NUL is ordinary data after that, and the printer holds no more than one command.
TEST(EscPosParser, BarcodeWithoutItsEndIsDataAfter255Bytes) {
    struct Case {
        const char* what;
        std::string data;
        std::vector<Command> expected;
    };
    // Type 0 opens a function A barcode, which is expected back under the function B number: 0
    // becomes 65, just as 2 becomes 67 in the table above.
    const std::string header = Bytes({0x1D, 'k', 0});
    // Only the three header bytes are refused. What followed them is read afresh, so the letters
    // become text, the late NUL an unknown byte and the line feed a command that runs.
    const Case cases[] = {
        {"255 bytes and the NUL: a barcode",
         std::string(255, '1') + '\0',
         {C(K::Barcode, 65, 0, std::string(255, '1'))}},
        {"256 bytes: data",
         std::string(256, '1') + '\0',
         {{K::Refused, 0, 0, header},
          C(K::Text, 0, 0, std::string(256, '1')),
          {K::Unknown, 0, 0, std::string(1, '\0')}}},
        {"a command inside the data runs",
         std::string(300, 'A') + "\n",
         {{K::Refused, 0, 0, header}, C(K::Text, 0, 0, std::string(300, 'A')), C(K::LineFeed)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole, byte by byte and in sevens, the 255-byte limit falls at different places within a
        // piece, and the outcome must not depend on that.
        for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
            const Parsed parsed = Parse(header + c.data, piece);
            ExpectSame(JoinText(parsed.commands), c.expected);
            EXPECT_EQ(parsed.raw, header + c.data);
        }
    }
}

TEST(EscPosParser, HoldsAtMostOneCommandHoweverTheStreamIsSliced) {
    std::size_t text = 0, mostHeld = 0;
    EscPosParser parser(
        [&](const Command& c, std::string_view) { text += c.kind == K::Text ? c.data.size() : 0; });
    parser.Feed(Bytes({0x1D, 'k', 0}));
    // One piece is longer than the 255 bytes allowed, so the first one already settles that the
    // barcode has no end.
    const std::string piece(1024, 'A');
    for (int i = 0; i < 1024; ++i) {
        parser.Feed(piece);
        // Measured after each Feed has returned, so this is what the parser keeps between pieces.
        mostHeld = std::max(mostHeld, parser.PartialBytes());
    }
    // The bound is the three header bytes plus the longest data allowed, 258 in all.
    EXPECT_LE(mostHeld, 3u + 255u);
    // 1024 pieces of 1024 letters are 1048576, so every letter must come out as text, including
    // those first held as barcode data.
    EXPECT_EQ(text, std::size_t(1) << 20);
    EXPECT_EQ(parser.PartialBytes(), 0u);
}

TEST(EscPosParser, HeldBytesNeverExceedTheLongestCommand) {
    EscPosParser parser([](const Command&, std::string_view) {});
    // A QR store that announces 65 535 bytes and then sends more than that.
    parser.Feed(Bytes({0x1D, '(', 'k', 0xFF, 0xFF}));
    parser.Feed(std::string(40000, 'x'));
    // Five header bytes and 40000 of data are held, since the command is still short of its
    // announced length.
    EXPECT_EQ(parser.PartialBytes(), 40005u);
    parser.Feed(std::string(40000, 'x'));
    // The whole command is 5 + 65535 = 65540 bytes and 80005 have now been fed. It must have been
    // completed and released, so fewer bytes than one full command may remain.
    EXPECT_LT(parser.PartialBytes(), 65540u);
}

} // namespace
} // namespace vaskor::vp
