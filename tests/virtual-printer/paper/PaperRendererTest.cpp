#include "PaperRenderer.h"
#include "BarcodeReader.h"
#include "EscPosBytes.h"
#include "EscPosParser.h"
#include "Samples.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iconv.h>

namespace vaskor::vp {
namespace {

using namespace test;

// A renderer fed through the parser, keeping the receipts it cuts.
struct Paper {
    explicit Paper(PaperLimits limits = {}, int width = 576) : renderer(width, limits) {
        renderer.onReceiptCut = [this](Receipt r) { receipts.push_back(std::move(r)); };
    }
    Paper& operator<<(const std::string& bytes) {
        parser.Feed(bytes);
        return *this;
    }
    PaperRenderer renderer;
    std::vector<Receipt> receipts;
    EscPosParser parser{[this](const Command& c, std::string_view raw) {
        renderer.RecordRaw(raw);
        renderer.Print(c);
    }};
};

// glibc iconv, the independent reference for the printer's code tables.
std::string Encode(const std::string& utf8, const char* table) {
    iconv_t converter = iconv_open(table, "UTF-8");
    std::string in = utf8, out(utf8.size() * 2, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

TEST(PaperRenderer, TranscriptReadsAccentsBackThroughEachCodeTable) {
    struct Case {
        int table;
        const char* iconvName;
        std::string text;
    };
    const Case cases[] = {
        {0, "IBM437", "Çüé ñ £ café"},
        {2, "IBM850", "Ação, pão, Ò"},
        {3, "IBM860", "Ação, pão, Õ"},
    };
    for (const Case& c : cases) {
        Paper paper;
        paper << Bytes({0x1B, 't', c.table}) + Encode(c.text, c.iconvName) + "\r\n" + kFullCut;
        ASSERT_EQ(paper.receipts.size(), 1u);
        EXPECT_EQ(paper.receipts[0].transcript.substr(0, c.text.size() + 1), c.text + "\n");
    }
}

TEST(PaperRenderer, EachCutEndsAReceiptOfItsKind) {
    Paper paper;
    paper << "one\n" + kFullCut + "two\nthree\n" + kPartialCut + "left in the printer\n";
    ASSERT_EQ(paper.receipts.size(), 2u);
    EXPECT_EQ(paper.receipts[0].end, ReceiptEnd::FullCut);
    EXPECT_EQ(paper.receipts[1].end, ReceiptEnd::PartialCut);
    EXPECT_NE(paper.receipts[0].transcript.find("full cut"), std::string::npos);
    EXPECT_GT(paper.receipts[1].height, paper.receipts[0].height);
    EXPECT_EQ(paper.receipts[1].raw, "two\nthree\n" + kPartialCut);
    const Receipt rest = paper.renderer.TakeUncutReceipt();
    EXPECT_EQ(rest.end, ReceiptEnd::NotCut);
    EXPECT_EQ(rest.transcript, "left in the printer\n");
}

// The first and last dark columns of the printed area.
std::pair<int, int> InkExtent(const Receipt& receipt) {
    const QImage image = receipt.ToImage();
    int first = image.width(), last = -1;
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

TEST(PaperRenderer, JustificationAndWidthPlaceTheText) {
    struct Case {
        const char* what;
        std::string setup;
        int minFirst, maxFirst, minLast, maxLast; // dark columns, paper margin included
    };
    const Case cases[] = {
        {"left", "", 32, 36, 32 + 10 * 12 - 12, 32 + 10 * 12},
        {"centre", Bytes({0x1B, 'a', 1}), 32 + 228, 32 + 232, 32 + 336, 32 + 348},
        {"right", Bytes({0x1B, 'a', 2}), 32 + 456, 32 + 460, 32 + 566, 32 + 576},
        {"double width", Bytes({0x1D, '!', 0x10}), 32, 40, 32 + 220, 32 + 240},
        {"font B", Bytes({0x1B, 'M', 1}), 32, 36, 32 + 80, 32 + 90},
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
        paper << c.font + std::string(static_cast<size_t>(c.columns), 'm') + "\n" + c.font +
                     std::string(100, 'o') + "\n" + kFullCut;
        std::string expected = std::string(static_cast<size_t>(c.columns), 'm') + "\n";
        for (int left = 100; left > 0; left -= c.columns) {
            expected += std::string(static_cast<size_t>(std::min(left, c.columns)), 'o') + "\n";
            expected += left > c.columns ? wrapped : "";
        }
        EXPECT_EQ(paper.receipts.at(0).transcript.substr(0, expected.size()), expected);
    }
}

TEST(PaperRenderer, ReceiptHeightIsCapped) {
    PaperLimits limits;
    limits.maxReceiptHeight = 3000;
    limits.maxRawBytes = 1000;
    Paper paper(limits);
    paper << std::string(200000, 'y') + "\n" + kFullCut;
    const Receipt& receipt = paper.receipts.at(0);
    EXPECT_LE(receipt.height, 3000);
    EXPECT_TRUE(receipt.heightLimitReached);
    EXPECT_NE(receipt.transcript.find("height limit"), std::string::npos);
    EXPECT_EQ(receipt.raw.size(), 1000u);
    EXPECT_GT(receipt.rawBytesDropped, 0u);
}

TEST(PaperRenderer, RefusedBarcodesAreNotedNotPrinted) {
    Paper paper;
    // 44 digits of Code 128 in set B at module width 6 cannot fit 576 dots.
    paper << Bytes({0x1D, 'w', 6}) + BarcodeB(73, "{B" + std::string(44, '1')) +
                 BarcodeB(70, "123") + kFullCut;
    const std::string& transcript = paper.receipts.at(0).transcript;
    EXPECT_NE(transcript.find("CODE128 not printed: wider than the paper"), std::string::npos);
    EXPECT_NE(transcript.find("ITF not printed"), std::string::npos);
    EXPECT_EQ(InkExtent(paper.receipts[0]).second, -1) << "nothing printed";
}

// A note keeps what a command carried on one line of UTF-8 text: bytes that are no
// printable UTF-8 show as \xNN, so the transcript reads line by line as the paper does.
TEST(PaperRenderer, NotesShowSentDataAsOneLineOfText) {
    Paper paper;
    using namespace std::string_literals;
    paper << QrCode("ol\xC3\xA1 \x8D\x9B\nnova\0linha"s, 3, 49) + kFullCut;
    const std::string& transcript = paper.receipts.at(0).transcript;
    EXPECT_NE(transcript.find("[QR Code M ol\xC3\xA1 \\x8D\\x9B\\x0Anova\\x00linha]\n"),
              std::string::npos)
        << transcript;
}

TEST(PaperRenderer, InitializeRestoresPowerOnModes) {
    Paper paper;
    paper << Bytes({0x1B, 'E', 1, 0x1D, '!', 0x11, 0x1B, 'a', 2, 0x1B, 't', 2, 0x1D, 'h', 40});
    paper << Bytes({0x1B, '@'});
    const PrinterState& state = paper.renderer.State();
    EXPECT_FALSE(state.text.bold);
    EXPECT_EQ(state.text.widthScale, 1);
    EXPECT_EQ(state.text.justification, Justification::Left);
    EXPECT_EQ(state.text.codeTable, 0);
    EXPECT_EQ(state.barcode.height, BarcodeSetup{}.height);
}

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
        paper << Bytes({0x1D, 'h', 80, 0x1D, 'w', 2, 0x1D, 'H', 2}) +
                     BarcodeB(sample.m, sample.data) + kFullCut;
        QString error;
        const QStringList read =
            ReadBarcodes(SavePng(paper.receipts.at(0), dir, sample.name), sample.reader, &error);
        EXPECT_EQ(read, QStringList{QString::fromStdString(sample.decoded)}) << error.toStdString();
    }
}

// Code 128 is drawn in the code sets the data selects, as a printer draws it: the same
// digits are twice as wide in set A as in set C.
TEST(PaperRenderer, Code128IsDrawnInTheCodeSetsItWasSent) {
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
        paper << "above\n" + QrCode(QrSample(), 3, level) + "below\n" + kFullCut;
        QString error;
        const QStringList read = ReadBarcodes(
            SavePng(paper.receipts.at(0), dir, QString::number(level)), Reader::Zbar, &error);
        EXPECT_EQ(read, QStringList{QString::fromStdString(QrSample())})
            << level << error.toStdString();
    }
}

} // namespace
} // namespace vaskor::vp
