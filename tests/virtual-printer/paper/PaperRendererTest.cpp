// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/PaperRenderer.h"
#include "tests/virtual-printer/harness/BarcodeReader.h"
#include "tests/virtual-printer/harness/EscPosBytes.h"
#include "tests/virtual-printer/harness/PaperFeed.h"
#include "tests/virtual-printer/harness/Samples.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iconv.h>

namespace vaskor::vp {
namespace {

using namespace test;

// glibc iconv, the independent reference for the printer's code tables.
std::string Encode(const std::string& utf8, const char* table) {
    // The converter goes from UTF-8 to the named table; iconv_open takes the target first.
    iconv_t converter = iconv_open(table, "UTF-8");
    // Twice the input is ample, since the tables used here write one byte for a character that
    // takes one to three in UTF-8.
    std::string in = utf8, out(utf8.size() * 2, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // iconv lowers outLeft by what it wrote, so this cuts off the unused zero bytes, which would
    // otherwise be sent to the printer.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(PaperRenderer, TranscriptReadsAccentsBackThroughEachCodeTable) {
    struct Case {
        int table;
        const char* iconvName;
        std::string text;
    };
    // ESC t numbers beside the iconv names of the same tables. The texts hold letters that tell
    // the tables apart, such as Õ for 860 and the euro sign for 858.
    const Case cases[] = {
        {0, "IBM437", "Çüé ñ £ café"},
        {2, "IBM850", "Ação, pão, Ò"},
        {3, "IBM860", "Ação, pão, Õ"},
        {19, "IBM858", "€ 5,00 ação"},
    };
    for (const Case& c : cases) {
        Paper paper;
        // The line ends in CR LF and must still give a single newline in the transcript.
        paper << Bytes({0x1B, 't', c.table}) + Encode(c.text, c.iconvName) + "\r\n" + kFullCut;
        ASSERT_EQ(paper.receipts.size(), 1u);
        // Lengths are in UTF-8 bytes on both sides. Just the start is compared, because the cut
        // mark follows the text.
        EXPECT_EQ(paper.receipts[0].transcript.substr(0, c.text.size() + 1), c.text + "\n");
    }
}

// Two cuts of different kinds split the stream, and what follows the last one must stay in the
// printer until it is taken out by hand.
TEST(PaperRenderer, EachCutEndsAReceiptOfItsKind) {
    Paper paper;
    paper << "one\n" + kFullCut + "two\nthree\n" + kPartialCut + "left in the printer\n";
    ASSERT_EQ(paper.receipts.size(), 2u);
    EXPECT_EQ(paper.receipts[0].end, ReceiptEnd::FullCut);
    EXPECT_EQ(paper.receipts[1].end, ReceiptEnd::PartialCut);
    EXPECT_NE(paper.receipts[0].transcript.find("full cut"), std::string::npos);
    // Two lines against one: the second receipt must be taller, which shows that the paper of the
    // first was not carried over or shared out wrongly.
    EXPECT_GT(paper.receipts[1].height, paper.receipts[0].height);
    // The raw bytes of a receipt run up to and including the cut command that ended it.
    EXPECT_EQ(paper.receipts[1].raw, "two\nthree\n" + kPartialCut);
    // Takes the paper that no cut has released. Its transcript carries no cut mark, so it can be
    // compared whole.
    const Receipt rest = paper.renderer.TakeUncutReceipt();
    EXPECT_EQ(rest.end, ReceiptEnd::NotCut);
    EXPECT_EQ(rest.transcript, "left in the printer\n");
}

// The first and last dark columns of the printed area.
std::pair<int, int> InkExtent(const Receipt& receipt) {
    const QImage image = receipt.ToImage();
    // Start values that a dark dot replaces; on blank paper the result is {width, -1}, and
    // RefusedBarcodesAreNotedNotPrinted relies on that -1.
    int first = image.width(), last = -1;
    // The last 12 rows of the image are left out of the scan, so marks there don't count as
    // printed ink.
    for (int y = 0; y < image.height() - 12; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.constScanLine(y)[x] < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// Prints ten wide letters under each setup and checks where their ink starts and ends. Ranges are
// used instead of exact columns because a letter doesn't fill its cell to the edges.
TEST(PaperRenderer, JustificationAndWidthPlaceTheText) {
    struct Case {
        const char* what;
        std::string setup;
        int minFirst, maxFirst, minLast, maxLast; // dark columns, paper margin included
    };
    // The 32 is the paper margin in the image, and ten font A letters take 120 dots. Centred they
    // start at (576 - 120) / 2 = 228, right-justified at 456. Within a margin of 100 and a width
    // of 200 the same sums give 100 + 40 = 140 and 100 + 80 = 180. With a right spacing of 6 the
    // ten cells take 180 dots, but the ink ends by 174, since the last spacing is blank.
    const Case cases[] = {
        {"left", "", 32, 36, 32 + 10 * 12 - 12, 32 + 10 * 12},
        {"centre", Bytes({0x1B, 'a', 1}), 32 + 228, 32 + 232, 32 + 336, 32 + 348},
        {"right", Bytes({0x1B, 'a', 2}), 32 + 456, 32 + 460, 32 + 566, 32 + 576},
        {"double width", Bytes({0x1D, '!', 0x10}), 32, 40, 32 + 220, 32 + 240},
        {"font B", Bytes({0x1B, 'M', 1}), 32, 36, 32 + 80, 32 + 90},
        {"at ESC $ 300", AbsolutePosition(300), 32 + 300, 32 + 304, 32 + 408, 32 + 420},
        {"centred in GS L 100, GS W 200",
         LeftMargin(100) + PrintAreaWidth(200) + Bytes({0x1B, 'a', 1}), 32 + 140, 32 + 144,
         32 + 248, 32 + 260},
        {"right in GS L 100, GS W 200",
         LeftMargin(100) + PrintAreaWidth(200) + Bytes({0x1B, 'a', 2}), 32 + 180, 32 + 184,
         32 + 288, 32 + 300},
        {"6 dots of right spacing", Bytes({0x1B, ' ', 6}), 32, 36, 32 + 170, 32 + 174},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paper paper;
        paper << c.setup + "MMMMMMMMMM\n" + kFullCut;
        const auto [first, last] = InkExtent(paper.receipts.at(0));
        EXPECT_GE(first, c.minFirst);
        EXPECT_LE(first, c.maxFirst);
        EXPECT_GE(last, c.minLast);
        EXPECT_LE(last, c.maxLast);
    }
}

// Font A cells are 12 dots wide, font B cells 9: a line wraps at the first character
// whose cell would cross the paper's edge, and the transcript notes every wrap.
TEST(PaperRenderer, LongLinesWrapAtThePaperWidth) {
    struct Case {
        int width;
        std::string font;
        int columns;
    };
    // Columns are the paper width divided by the cell width, rounded down: 512 / 12 gives 42 and
    // leaves 8 dots unused, 576 / 9 gives exactly 64.
    const Case cases[] = {
        {576, "", 48},
        {384, "", 32},
        {512, "", 42},
        {576, Bytes({0x1B, 'M', 1}), 64},
        {384, Bytes({0x1B, 'M', 1}), 42}, // 378 dots
    };
    const std::string wrapped = "[wrapped: the line above ran past the paper's edge]\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " dots, " + std::to_string(c.columns) + " columns");
        Paper paper({}, c.width);
        // The first line fills the paper exactly and must not wrap or be noted; the 100 letters
        // after it must. The font is selected again before the second line, which changes nothing
        // when it is already in force.
        paper << c.font + std::string(static_cast<size_t>(c.columns), 'm') + "\n" + c.font +
                     std::string(100, 'o') + "\n" + kFullCut;
        std::string expected = std::string(static_cast<size_t>(c.columns), 'm') + "\n";
        // Builds the wrapped lines with a note after each one that has a continuation. For 48
        // columns that is 48 letters, a note, 48 letters, a note, then the last 4 with none.
        for (int left = 100; left > 0; left -= c.columns) {
            expected += std::string(static_cast<size_t>(std::min(left, c.columns)), 'o') + "\n";
            expected += left > c.columns ? wrapped : "";
        }
        EXPECT_EQ(paper.receipts.at(0).transcript.substr(0, expected.size()), expected);
    }
}

// Sends far more than either limit allows: 200000 letters at 48 to a line are over 4000 lines,
// against 3000 rows of paper and 1000 raw bytes. The receipt must still come out at the cut, with
// both losses recorded on it.
TEST(PaperRenderer, ReceiptHeightIsCapped) {
    PaperLimits limits;
    limits.maxReceiptHeight = 3000;
    limits.maxRawBytes = 1000;
    Paper paper(limits);
    paper << std::string(200000, 'y') + "\n" + kFullCut;
    const Receipt& receipt = paper.receipts.at(0);
    EXPECT_LE(receipt.height, 3000);
    EXPECT_TRUE(receipt.heightLimitReached);
    // The reader of the transcript is told too, not just the caller that checks the flag.
    EXPECT_NE(receipt.transcript.find("height limit"), std::string::npos);
    // Raw bytes are kept up to the limit exactly, and those past it are counted instead of stored.
    EXPECT_EQ(receipt.raw.size(), 1000u);
    EXPECT_GT(receipt.rawBytesDropped, 0u);
}

// Reversed, a character is its cell with the ink taken away, dot for dot, right spacing
// included; the paper the line spacing adds below it stays white.
TEST(PaperRenderer, ReversedTextIsWhiteOnBlack) {
    // The same text goes to two printers that differ in GS B alone, so a differing dot can come
    // from nothing else.
    Paper normal, reversed;
    normal << Bytes({0x1B, ' ', 4}) + "Ab\n";
    reversed << Bytes({0x1B, ' ', 4, 0x1D, 'B', 1}) + "Ab\n";
    const QImage plain = Printed(normal), white = Printed(reversed);
    ASSERT_EQ(plain.size(), white.size());
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            // Two font A cells of 12 dots, each with 4 dots of right spacing, make 2 x 16 columns
            // by 24 rows. Outside them the two papers must be equal.
            const bool inCells = y < 24 && x < 2 * 16;
            const int ink = plain.constScanLine(y)[x];
            ASSERT_EQ(white.constScanLine(y)[x], inCells ? 255 - ink : ink) << x << ", " << y;
        }
    }
}

// ReceiptLine rules its tables with the box-drawing bytes of Katakana at a line spacing of 0:
// on the paper the borders are unbroken, across cells, lines and a double-height row.
TEST(PaperRenderer, TableBordersAreUnbrokenLines) {
    const std::string rule(10, '\x95');
    // The second side stands at cell 11, after the left side and ten empty cells, which puts it
    // under the right corner that follows the ten rule characters.
    const std::string row = "\x96" + AbsolutePosition(11 * 12) + "\x96\n"; // |          |
    Paper paper;
    paper << Bytes({0x1B, '3', 0, 0x1B, 't', 1}) + "\x9C" + rule + "\x9D\n" + row +
                 CharacterSize(1, 2) + row + CharacterSize(1, 1) + "\x9E" + rule + "\x9F\n";
    const QImage printed = Printed(paper);
    // With a line spacing of 0 a line still advances by its own height, 24 dots or 48 for the
    // double-height row. Were the rows to overlap, this sum would fail before the borders are
    // examined.
    ASSERT_EQ(printed.height(), 24 + 24 + 48 + 24);
    // Tells whether a dark dot lies in the rectangle; right and bottom are exclusive. Checking a
    // narrow band one row or column at a time finds a gap of a single dot.
    const auto inkIn = [&](int left, int right, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (printed.constScanLine(y)[x] < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    // Between the rounded corners, each row crosses both sides and each column both rules,
    // within the middle of their cells.
    for (int y = 18; y < 96 + 6; ++y) {
        // Columns 4 to 7 are the middle of a 12-dot cell, and 132 is the left edge of cell 11. The
        // loop ends at 102, six rows into the bottom rule, whose line starts at 24 + 24 + 48 = 96.
        ASSERT_TRUE(inkIn(4, 8, y, y + 1) && inkIn(132 + 4, 132 + 8, y, y + 1)) << y;
    }
    // Columns 12 to 131 are the ten rule cells between the corners; rows 10 to 13 are the middle
    // of a 24-dot line, and the bottom rule lies 96 rows lower.
    for (int x = 12; x < 132; ++x) {
        ASSERT_TRUE(inkIn(x, x + 1, 10, 14) && inkIn(x, x + 1, 96 + 10, 96 + 14)) << x;
    }
}

// ESC { turns each line round; a sender that wants the whole receipt read upside down sends
// its lines last first.
TEST(PaperRenderer, UpsideDownTurnsEachLineRound) {
    Paper upright, turned;
    upright << "Ab\nSegunda linha\n";
    turned << Bytes({0x1B, '{', 1}) + "Ab\nSegunda linha\n";
    const Receipt plain = upright.renderer.TakeUncutReceipt();
    const Receipt round = turned.renderer.TakeUncutReceipt();
    ASSERT_EQ(round.bands.size(), plain.bands.size());
    for (std::size_t i = 0; i < plain.bands.size(); ++i) {
        // Mirrored both ways is a half turn. Bands are compared at the same index because the
        // lines keep their order on the paper and turn in place.
        EXPECT_EQ(round.bands[i], plain.bands[i].mirrored(true, true)) << i;
    }
    // The transcript gives the text in reading order, so turning the print must not change it.
    EXPECT_EQ(round.transcript, plain.transcript);
}

// Three barcodes are refused for different reasons, and each must leave its own note. Module width
// 6 stays in force for the EAN13, whose 95 modules take 570 dots: that would fit the 576-dot paper
// but not the print area of 400, so its note blames the area.
TEST(PaperRenderer, RefusedBarcodesAreNotedNotPrinted) {
    Paper paper;
    // 44 digits of Code 128 in set B at module width 6 cannot fit 576 dots.
    paper << Bytes({0x1D, 'w', 6}) + BarcodeB(73, "{B" + std::string(44, '1')) +
                 BarcodeB(70, "123") + PrintAreaWidth(400) + BarcodeB(67, "789123456789") +
                 kFullCut;
    const std::string& transcript = paper.receipts.at(0).transcript;
    EXPECT_NE(transcript.find("CODE128 not printed: wider than the paper"), std::string::npos);
    EXPECT_NE(transcript.find("ITF not printed"), std::string::npos);
    EXPECT_NE(transcript.find("EAN13 not printed: wider than the print area (GS L, GS W)"),
              std::string::npos);
    // InkExtent gives -1 as the last column when it finds no dark dot, so no part of a refused
    // symbol was drawn.
    EXPECT_EQ(InkExtent(paper.receipts[0]).second, -1) << "nothing printed";
}

// A note keeps what a command carried on one line of UTF-8 text: bytes that are no
// printable UTF-8 show as \xNN, so the transcript reads line by line as the paper does.
TEST(PaperRenderer, NotesShowSentDataAsOneLineOfText) {
    Paper paper;
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and what follows it; a plain literal would end at the zero.
    // The valid pair C3 A1 must stay a letter, while the stray 8D and 9B, the line feed and the
    // zero must come out as \x codes.
    paper << QrCode("ol\xC3\xA1 \x8D\x9B\nnova\0linha"s, 3, 49) + kFullCut;
    const std::string& transcript = paper.receipts.at(0).transcript;
    EXPECT_NE(transcript.find("[QR Code M ol\xC3\xA1 \\x8D\\x9B\\x0Anova\\x00linha]\n"),
              std::string::npos)
        << transcript;
}

// Moves several modes away from their power-on values, then sends ESC @ and reads the printer's
// state directly, so no paper has to be printed or cut.
TEST(PaperRenderer, InitializeRestoresPowerOnModes) {
    Paper paper;
    paper << Bytes({0x1B, 'E', 1, 0x1D, '!', 0x11, 0x1B, 'a', 2, 0x1B, 't', 2, 0x1D, 'h', 40});
    paper << Bytes({0x1B, '@'});
    const PrinterState& state = paper.renderer.State();
    EXPECT_FALSE(state.text.bold);
    EXPECT_EQ(state.text.widthScale, 1);
    EXPECT_EQ(state.text.justification, Justification::Left);
    EXPECT_EQ(state.text.codeTable, 0);
    // Compared with a default-built BarcodeSetup instead of a number, so the test follows the
    // default if it changes.
    EXPECT_EQ(state.barcode.height, BarcodeSetup{}.height);
}

// Writes the receipt to a file for the barcode reader, which takes a path. The suffix makes Qt
// choose the PNG format, which loses no dots.
QString SavePng(const Receipt& receipt, const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name + ".png");
    receipt.ToImage().save(path);
    return path;
}

TEST(PaperRenderer, EverySymbologyReadsBackFromThePaper) {
    QTemporaryDir dir;
    for (const SymbologySample& sample : kBarcodeSamples) {
        SCOPED_TRACE(sample.name);
        Paper paper;
        // Bars 80 dots high, modules 2 dots wide, and the readable text below the bars (GS H 2),
        // so the symbol must scan with text beside it.
        paper << Bytes({0x1D, 'h', 80, 0x1D, 'w', 2, 0x1D, 'H', 2}) +
                     BarcodeB(sample.m, sample.data) + kFullCut;
        QString error;
        const QStringList read =
            ReadBarcodes(SavePng(paper.receipts.at(0), dir, sample.name), sample.reader, &error);
        // The list must hold exactly one entry, so a second, false reading on the same paper fails
        // as well.
        EXPECT_EQ(read, QStringList{QString::fromStdString(sample.decoded)}) << error.toStdString();
    }
}

// Code 128 is drawn in the code sets the data selects, as a printer draws it: the same
// digits are twice as wide in set A as in set C.
TEST(PaperRenderer, Code128IsDrawnInTheCodeSetsItWasSent) {
    // In set C one byte carries two digits: 12 is sent as the single byte 0x0C, so the twenty
    // digits take ten bytes.
    std::string pairs; // 12345678901234567890 as set C pairs
    for (int pair : {12, 34, 56, 78, 90, 12, 34, 56, 78, 90}) {
        pairs += char(pair);
    }
    struct Case {
        const char* what;
        std::string sent;
        int modules; // start, data and check characters of 11 modules, stop of 13
        const char* read;
    };
    // Set A takes 22 characters x 11 + 13 = 255 modules, set C 12 x 11 + 13 = 145. In the mixed
    // case the terms are start, A B and the shift, c, the switch to C, two pairs, the switch to B,
    // x y, and the check character: 12 characters again, so 145.
    const Case cases[] = {
        {"set A digits", "{A12345678901234567890", (1 + 20 + 1) * 11 + 13, "12345678901234567890"},
        {"set C pairs", "{C" + pairs, (1 + 10 + 1) * 11 + 13, "12345678901234567890"},
        {"sets switched and shifted", "{AAB{Sc{C" + pairs.substr(0, 2) + "{Bxy",
         (1 + 3 + 1 + 1 + 2 + 1 + 2 + 1) * 11 + 13, "ABc1234xy"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paper paper;
        paper << Bytes({0x1D, 'h', 80, 0x1D, 'w', 2}) + BarcodeB(73, c.sent) + kFullCut;
        const auto [first, last] = InkExtent(paper.receipts.at(0));
        // A symbol begins and ends with a bar, so its ink spans the full width at 2 dots a module:
        // 255 modules are 510 dots, 145 are 290.
        EXPECT_EQ(last - first + 1, c.modules * 2);
        QString error;
        EXPECT_EQ(ReadBarcodes(SavePng(paper.receipts[0], dir, c.what), Reader::Zbar, &error),
                  QStringList{c.read})
            << error.toStdString();
    }
}

TEST(PaperRenderer, QrCodeReadsBackAtEveryErrorCorrectionLevel) {
    QTemporaryDir dir;
    for (int level = 48; level <= 51; ++level) {
        Paper paper;
        // Lines of text directly above and below check that the symbol is placed clear enough of
        // its neighbours to be read.
        paper << "above\n" + QrCode(QrSample(), 3, level) + "below\n" + kFullCut;
        QString error;
        const QStringList read = ReadBarcodes(
            SavePng(paper.receipts.at(0), dir, QString::number(level)), Reader::Zbar, &error);
        EXPECT_EQ(read, QStringList{QString::fromStdString(QrSample())})
            << level << error.toStdString();
    }
}

// ---- Pictures ------------------------------------------------------------------

// Dots with detail in every row and column.
bool Dot(int x, int y) {
    // The first term darkens one dot in eleven along each row and column, the second adds a
    // diagonal. In row 1, for example, x = 9 is dark because 63 + 3 = 66, and x = 1 because it is
    // on the diagonal. A picture shifted by a dot or with rows swapped therefore doesn't match.
    return (x * 7 + y * 3) % 11 == 0 || x == y;
}

// Packs rows of the Dot pattern as raster data, starting at row first, so that separate bands join
// into one picture.
std::string RasterRows(int width, int first, int rows) {
    // Rows are padded to whole bytes: a width of 100 takes 13 bytes, 104 dots, and the last four
    // stay white.
    const int rowBytes = (width + 7) / 8;
    std::string bits(std::size_t(rowBytes) * rows, '\0');
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            if (Dot(x, first + y)) {
                // The leftmost dot is the highest bit of its byte: x = 9 sets 0x40 in byte 1.
                bits[std::size_t(y) * rowBytes + x / 8] |= char(0x80 >> (x % 8));
            }
        }
    }
    return bits;
}

std::string RasterCommand(int width, int rows, int m = 0, int first = 0) {
    // GS v 0 takes its width in bytes, not dots, and its height in rows, low byte first.
    return Bytes({0x1D, 'v', '0', m}) + Little((width + 7) / 8) + Little(rows) +
           RasterRows(width, first, rows);
}

std::string GraphicsCommands(int width, int rows, int scale = 1) {
    const std::string data = RasterRows(width, 0, rows);
    // The length counts the ten bytes of parameters before the data: six single ones and two each
    // for width and rows. This command just stores the picture; the short one at the end, function
    // 50, prints it.
    return Bytes({0x1D, '(', 'L'}) + Little(int(data.size()) + 10) +
           Bytes({'0', 112, 48, scale, scale, 49}) + Little(width) + Little(rows) + data +
           Bytes({0x1D, '(', 'L', 2, 0, '0', 50});
}

// A picture cut in bands of GS 8 L (a four-byte length), each stored and printed with
// GS ( L 50 before the next: how ReceiptLine sends its pictures.
std::string LongGraphicsBands(int width, int rows, int band) {
    std::string out;
    for (int first = 0; first < rows; first += band) {
        // The last band holds the rows that remain: 70 rows in bands of 32 are sent as 32, 32 and
        // 6.
        const std::string data = RasterRows(width, first, std::min(band, rows - first));
        // The four-byte length is written as a low half and a high half of zero, so a band's data
        // and parameters together must stay below 65536 bytes.
        out += Bytes({0x1D, '8', 'L'}) + Little(int(data.size()) + 10) + Little(0) +
               Bytes({'0', 112, 48, 1, 1, 49}) + Little(width) +
               Little(std::min(band, rows - first)) + data + Bytes({0x1D, '(', 'L', 2, 0, '0', 50});
    }
    return out;
}

// ESC * m strips over the rows, each followed by a line feed.
std::string ColumnStrips(int width, int rows, int m) {
    // Modes 32 and 33 carry 24 rows in three bytes a column, modes 0 and 1 carry 8 rows in one.
    const int stripRows = m >= 32 ? 24 : 8;
    std::string out;
    for (int first = 0; first < rows; first += stripRows) {
        out += Bytes({0x1B, '*', m}) + Little(width);
        for (int x = 0; x < width; ++x) {
            for (int top = first; top < first + stripRows; top += 8) {
                int byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    // The topmost dot is the highest bit. Rows past the end of the picture are
                    // sent as white, so a last strip that isn't full still has complete columns.
                    byte |= top + bit < rows && Dot(x, top + bit) ? 0x80 >> bit : 0;
                }
                out += char(byte);
            }
        }
        // ESC * leaves its strip waiting as part of a line; the line feed prints it and moves the
        // paper by the line spacing.
        out += "\n";
    }
    return out;
}

// Where a picture should lie and how large its dots are. left counts from the start of the
// printable width, without the 32-dot margin that InkExtent's columns include.
struct Placement {
    int left = 0;
    int width = 0; // dots of data
    int rows = 0;
    int scaleX = 1;
    int scaleY = 1;
};

// Every dot of the paper's top rows is black exactly where the picture has one.
void ExpectPicture(const QImage& paper, const Placement& p) {
    ASSERT_GE(paper.height(), p.rows * p.scaleY);
    for (int y = 0; y < p.rows * p.scaleY; ++y) {
        for (int x = 0; x < paper.width(); ++x) {
            // Division rounds towards zero, so at double size a dot just left of the picture also
            // gives 0; that is why inside tests x against left as well.
            const int dx = (x - p.left) / p.scaleX;
            const bool inside = x >= p.left && dx < p.width;
            // Dots outside the picture must be white too, so a stray or repeated dot fails. The
            // loop stops at the paper's edge, so of a picture 800 dots wide the first 576 are
            // compared.
            ASSERT_EQ(paper.constScanLine(y)[x] == 0, inside && Dot(dx, y / p.scaleY))
                << "at " << x << ", " << y;
        }
    }
}

TEST(PaperRenderer, EveryImageCommandPrintsDotForDot) {
    struct Case {
        const char* what;
        std::string bytes;
        Placement placement;
    };
    // Centred pictures start at (576 - 200) / 2 = 188, or within the margin and width at 100 +
    // (300 - 200) / 2 = 150. The ESC * cases set a line spacing of 24 so that their strips touch:
    // at the power-on spacing of 30 there would be gaps that ExpectPicture doesn't expect. Mode 32
    // doubles the dots across, and mode 1 makes its 8 rows three dots tall to fill the same 24.
    const Case cases[] = {
        {"GS v 0", RasterCommand(200, 40), {0, 200, 40}},
        {"GS v 0 centred", Bytes({0x1B, 'a', 1}) + RasterCommand(200, 40), {188, 200, 40}},
        {"GS v 0 at double size", RasterCommand(200, 40, 3), {0, 200, 40, 2, 2}},
        {"GS v 0 centred in GS L 100, GS W 300",
         LeftMargin(100) + PrintAreaWidth(300) + Bytes({0x1B, 'a', 1}) + RasterCommand(200, 40),
         {150, 200, 40}},
        {"GS ( L", GraphicsCommands(200, 40), {0, 200, 40}},
        {"GS ( L at double size", GraphicsCommands(100, 40, 2), {0, 100, 40, 2, 2}},
        {"GS 8 L bands, centred",
         Bytes({0x1B, 'a', 1}) + LongGraphicsBands(200, 70, 32),
         {188, 200, 70}},
        {"ESC * 33 with a line spacing of 24",
         Bytes({0x1B, '3', 24}) + ColumnStrips(200, 48, 33) + Bytes({0x1B, '2'}),
         {0, 200, 48}},
        {"ESC * 32, single density",
         Bytes({0x1B, '3', 24}) + ColumnStrips(200, 24, 32),
         {0, 200, 24, 2, 1}},
        {"ESC * 1, each dot three tall",
         Bytes({0x1B, '3', 24}) + ColumnStrips(200, 16, 1),
         {0, 200, 16, 1, 3}},
        {"wider than the paper: clipped", RasterCommand(800, 16), {0, 800, 16}},
        {"ESC * wider than the paper: clipped",
         Bytes({0x1B, '3', 24}) + ColumnStrips(700, 24, 33),
         {0, 700, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paper paper;
        paper << c.bytes;
        ExpectPicture(Printed(paper), c.placement);
    }
}

// A line feed moves by the line spacing in force: the power-on spacing leaves white rows
// between 24-dot strips, a spacing of 24 none.
TEST(PaperRenderer, ColumnStripsAreAsFarApartAsTheLineSpacing) {
    for (const int spacing : {24, 30, 40}) {
        SCOPED_TRACE(spacing);
        Paper paper;
        // For 30 no command is sent, so that round checks the power-on value itself.
        paper << (spacing == 30 ? std::string() : Bytes({0x1B, '3', spacing})) +
                     ColumnStrips(100, 48, 33);
        const QImage printed = Printed(paper);
        EXPECT_EQ(printed.height(), 2 * spacing);
        for (int y = 0; y < 48; ++y) {
            // Maps a row of the picture to its row on the paper. At a spacing of 40, row 30 is row
            // 6 of the second strip, so it lies at 40 + 6 = 46.
            const int paperRow = y / 24 * spacing + y % 24;
            for (int x = 0; x < 100; ++x) {
                ASSERT_EQ(printed.constScanLine(paperRow)[x] == 0, Dot(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(PaperRenderer, TheBandsOfAPictureAreNotedTogether) {
    Paper paper;
    // The second raster continues the picture at row 56, so the two are noted as 56 + 24 = 80
    // rows. The third has another width and gets its own note, as 104 dots, because a raster's
    // width is known in whole bytes; graphics state theirs in dots and keep 200.
    paper << RasterCommand(200, 56) + RasterCommand(200, 24, 0, 56) + Bytes({0x1B, 'a', 0}) +
                 RasterCommand(100, 8) + LongGraphicsBands(200, 70, 32) + kFullCut;
    const std::string& transcript = paper.receipts.at(0).transcript;
    EXPECT_EQ(transcript.substr(0, transcript.find("---")),
              "[raster image 200 x 80 dots in 2 commands]\n[raster image 104 x 8 dots]\n"
              "[graphics 200 x 70 dots in 3 commands]\n")
        << transcript;
}

// Sizes that break a command's rules are told in the transcript and print nothing (or, out
// of range, let the data print as text, as a printer does); nothing else suffers.
TEST(PaperRenderer, ImageCommandsWithBadSizesAreNotedNeverFatal) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* note;
    };
    // In the graphics case the length 12 agrees with the bytes sent, ten of parameters and two of
    // data, but 16 x 2 dots need four. The raster that is too tall asks for 0xFFFF rows, and the
    // note quotes its header bytes in hex.
    const Case cases[] = {
        {"raster with no rows", Bytes({0x1D, 'v', '0', 0, 4, 0, 0, 0}), "image not printed"},
        {"raster taller than the printer takes", Bytes({0x1D, 'v', '0', 0, 1, 0, 0xFF, 0xFF}),
         "command refused, its parameters are out of range: 1D 76 30 00 01 00 FF FF"},
        {"graphics of the wrong length",
         Bytes({0x1D, '(', 'L', 12, 0, '0', 112, 48, 1, 1, 49, 16, 0, 2, 0, 1, 2}),
         "image not printed: GS ( L 112 of 16 x 2 dots with 2 bytes of data"},
        {"graphics printed before any was stored", Bytes({0x1D, '(', 'L', 2, 0, '0', 50}),
         "graphics not printed: none stored"},
        {"a raster while a line of text waits", "text" + RasterCommand(16, 8),
         "raster image not printed: a line of text waits for its end"},
        {"columns of an unknown mode", Bytes({0x1B, '*', 7, 1, 0}),
         "command refused, its parameters are out of range: 1B 2A 07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paper paper;
        // The line feed ends a line of text that may be waiting. The cut must still be understood
        // after the bad command, or there would be no receipt and at(0) would throw.
        paper << c.bytes + "\n" + kFullCut;
        EXPECT_NE(paper.receipts.at(0).transcript.find(c.note), std::string::npos)
            << paper.receipts.at(0).transcript;
    }
}

int BlackDots(const Receipt& receipt) {
    int dots = 0;
    for (const QImage& band : receipt.bands) {
        for (int y = 0; y < band.height(); ++y) {
            // Counts dots of value 0 exactly, band by band, so the sum doesn't depend on where on
            // the paper they lie.
            dots += int(std::count(band.constScanLine(y), band.constScanLine(y) + band.width(), 0));
        }
    }
    return dots;
}

PrinterModel Played(const char* profile) {
    const Result<PrinterModel> model = ModelOfProfile(profile);
    // A function that returns a value can't use ASSERT, so an unknown profile is recorded as a
    // failure and the test goes on with the default model.
    EXPECT_TRUE(model) << model.Error().WholeReason();
    return model ? model.Value() : PrinterModel::Default();
}

// Playing a profile, the printer reads ESC t with the family's numbers: PC850 is 1 for
// wincor, and a number it has no table for prints in PC437, as the notes say.
TEST(PaperRenderer, AProfileReadsTheTablesByItsOwnNumbers) {
    Paper paper({}, 576, Played("wincor"));
    // Table 2 is missing from this profile, so its bytes are read in PC437: ã is 0xC6 in PC850,
    // which PC437 shows as ╞, while ç is 0x87 in both and survives.
    paper << Bytes({0x1B, 't', 1}) + Encode("Ação", "IBM850") + "\n" + Bytes({0x1B, 't', 2}) +
                 Encode("Ação", "IBM850") + "\n" + Bytes({0x1B, 't', 3}) +
                 Encode("Ação", "IBM860") + "\n" + kFullCut;
    ASSERT_EQ(paper.receipts.size(), 1u);
    EXPECT_EQ(paper.receipts[0].transcript,
              "Ação\n[code table 2 not available: PC437 used]\nAç╞o\nAção\n"
              "---------- full cut ----------\n");
}

// A command the family lacks is passed over whole, as its printers do, and noted once for
// a run of them; what follows prints as ever.
TEST(PaperRenderer, AProfilePassesOverTheCommandsItLacks) {
    struct Case {
        const char* profile;
        std::string bytes;
        const char* note;
    };
    // The raster is sent twice, and 48 rows of ESC * 33 make two strips, so these cases also check
    // that a run of the same command gives one note.
    const Case cases[] = {
        {"wincor", QrCode("abc", 4, 49),
         "[QR Code (GS ( k) ignored: the wincor printer does not have it]"},
        {"wincor", RasterCommand(64, 16) + RasterCommand(64, 16),
         "[raster image (GS v 0) ignored: the wincor printer does not have it]"},
        {"generico58", GraphicsCommands(64, 16),
         "[graphics (GS ( L) ignored: the generico58 printer does not have it]"},
        {"impacto", Bytes({0x1B, '3', 24}) + ColumnStrips(64, 48, 33),
         "[24-dot column image (ESC *) ignored: the impacto printer does not have it]"},
        {"generico58", Bytes({0x1B, '3', 24}) + ColumnStrips(64, 16, 1),
         "[8-dot column image (ESC *) ignored: the generico58 printer does not have it]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Paper paper({}, 576, Played(c.profile));
        paper << c.bytes + "after\n";
        // Taken without a cut, since one of these profiles has no cutter and would never release a
        // receipt.
        const Receipt printed = paper.renderer.TakeUncutReceipt();
        const std::string& transcript = printed.transcript;
        // Before "after" the first character that isn't a line feed must open the note. Blank
        // lines are allowed, because the line feeds between column strips are obeyed even when the
        // strips are not.
        EXPECT_EQ(transcript.substr(0, transcript.find("after")).find_first_not_of('\n'),
                  transcript.find('['))
            << transcript;
        EXPECT_NE(transcript.find(c.note), std::string::npos) << transcript;
        // The first and the last occurrence are the same, so the note stands there once.
        EXPECT_EQ(transcript.find(c.note), transcript.rfind(c.note)) << transcript;
        EXPECT_NE(transcript.find("after\n"), std::string::npos);
        // A second printer prints the text alone. Dots are counted instead of comparing images,
        // because the line feeds of the strips may move the text down; an equal count shows that
        // no skipped data was printed as picture or as characters.
        Paper textOnly({}, 576, Played(c.profile));
        textOnly << "after\n";
        EXPECT_EQ(BlackDots(printed), BlackDots(textOnly.renderer.TakeUncutReceipt()))
            << "a dot of what was passed over";
    }
}

// Without a cutter the paper goes on: a cut is noted, and the receipt stays in the printer.
TEST(PaperRenderer, APrinterWithoutACutterDoesNotCut) {
    Paper paper({}, 384, Played("generico58"));
    paper << "one\n" + kFullCut + "two\n" + kPartialCut;
    // No receipt is handed over for either kind of cut; all the paper is still in the printer and
    // is taken below.
    EXPECT_TRUE(paper.receipts.empty());
    // The line "two" separates the cuts, so each has its own note, unlike a run of the same
    // command.
    EXPECT_EQ(paper.renderer.TakeUncutReceipt().transcript,
              "one\n[cut (GS V) ignored: the generico58 printer does not have it]\ntwo\n"
              "[cut (GS V) ignored: the generico58 printer does not have it]\n");
}
} // namespace
} // namespace vaskor::vp
