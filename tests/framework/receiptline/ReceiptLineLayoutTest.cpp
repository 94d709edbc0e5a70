// SPDX-License-Identifier: MIT
// What the receipt of a document refuses (nothing of the job is made then), what it leaves
// out, and the text lines of its rows. The whole documents are printed and read back on the
// virtual printer (tests/end-to-end).

#include "framework/receiptline/ReceiptLineLayout.h"

#include "tests/common/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vaskor::receiptline {
namespace {

// Each group of up to three bytes goes through a 24-bit number. The digits are read from its top,
// six bits each, at shifts 18, 12, 6 and 0. With two bytes left the last digit is replaced by one
// "=": 0x4D 0x61 becomes "TWE=".
std::string base64(std::string_view bytes) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t j = 0; j < 3; ++j) {
            // Missing bytes count as zero, so the shifts below are the same for a full and a short
            // group. The cast keeps bytes above 0x7F from being sign-extended over the rest.
            group = (group << 8) | (j < n ? uint8_t(bytes[i + j]) : 0);
        }
        for (size_t j = 0; j <= n; ++j) {
            text += kDigits[(group >> (18 - 6 * j)) & 63];
        }
        text.append(3 - n, '=');
    }
    return text;
}

// The colours only alternate from column to column; what the tests use is the exact width in dots.
std::string pngOfWidth(int width) {
    return base64(test::PngBytes(test::RgbaPng(width, 8, [](int x, int) {
        return std::array<uint8_t, 4>{uint8_t(x % 2 ? 0 : 255), 0, 0, 255};
    })));
}

// The 32 columns place the rows and the 384 dots limit pictures and codes; the expected values
// below follow from both.
Result<ReceiptLineReceipt> build(const std::string& text, bool sendCommands = false) {
    return ReceiptOf(text, PaperGeometry(32, 384), 1, sendCommands);
}

// Counts the elements whose variant holds the given type. count_if returns a signed number, and
// the cast lets it be compared with unsigned literals.
template <typename Element> size_t countOf(const receipt::Layout& layout) {
    return size_t(std::ranges::count_if(layout.elements, [](const receipt::Element& element) {
        return std::holds_alternative<Element>(element);
    }));
}

TEST(ReceiptLineLayout, RefusesWhatThePaperCannotTakeWithItsLine) {
    // The picture's reason is given in full, as its two widths are the point. The other cases fix
    // only the line and leave the wording after it open, which is why starts_with is used.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"a\n{image:" + pngOfWidth(385) + "}",
         "ReceiptLine linha 2: imagem de 385 pontos, mais larga que o papel (384)"},
        {"{c:12345;o:ean}", "ReceiptLine linha 1: "},
        {"{c:" + std::string(60, 'A') + ";o:code39 4}", "ReceiptLine linha 1: "},
        {"{c:" + std::string(2000, 'x') + ";o:qrcode 8 h}", "ReceiptLine linha 1: "},
        {"{image:iVBORw0KGgoAAAANSUhEUg==}", "ReceiptLine linha 1: "},
    };
    for (const auto& c : cases) {
        const Result<ReceiptLineReceipt> receipt = build(c.text);
        ASSERT_FALSE(receipt) << c.text.substr(0, 40);
        EXPECT_TRUE(receipt.Reason().starts_with(c.reason)) << receipt.Reason();
    }
    // A picture as wide as the paper is accepted, so the limit is inclusive.
    EXPECT_TRUE(build("{image:" + pngOfWidth(384) + "}"));
}

TEST(ReceiptLineLayout, SendsCommandsOnlyWhenAllowed) {
    const std::string document = "{x:\\x1bp\\x00\\x19\\xfa}";
    const Result<ReceiptLineReceipt> held = build(document);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->commandsLeftOut);
    // The receipt is still made, but the command leaves no element behind, and the flag is the
    // only trace of it.
    EXPECT_EQ(countOf<receipt::RawBytes>(held->layout), 0u);
    const Result<ReceiptLineReceipt> sent = build(document, true);
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->commandsLeftOut);
    ASSERT_EQ(countOf<receipt::RawBytes>(sent->layout), 1u);
    // Nothing precedes the command in the document, so it is the first element. Its bytes are
    // compared with an explicit length because of the zero among them.
    EXPECT_EQ(std::get<receipt::RawBytes>(sent->layout.elements[0]).bytes,
              std::string("\x1bp\x00\x19\xfa", 5));
}

TEST(ReceiptLineLayout, RowsAreTextLinesOfStyledRunsFromTheMargin) {
    const Result<ReceiptLineReceipt> receipt = build("|\"Olá\" `€` ^x^\n{b:line;w:3}\nab");
    ASSERT_TRUE(receipt);
    const auto& line = std::get<receipt::TextLine>(receipt->layout.elements[0]);
    EXPECT_EQ(line.font, Font::A);
    EXPECT_EQ(line.alignment, receipt::Alignment::Left);
    receipt::TextStyle bold, reverse, wide;
    bold.bold = true;
    reverse.invert = true;
    wide.size = receipt::CharacterSize{2, 1};
    // Neighbouring characters of one style form one run, and the plain blanks between words are
    // runs of their own. The € is kept as it is, since the layout holds text and not the bytes of
    // a code table.
    EXPECT_EQ(line.runs, (std::vector<receipt::TextRun>{
                             {"Olá", bold}, {" ", {}}, {"€", reverse}, {" ", {}}, {"x", wide}}));
    // The top of the frame opened by the property line, which comes before the row "ab". Three
    // cells and two corners take 5 of the 32 columns; half of the 27 left, rounded down, gives 13
    // blanks in front. The centring is thus part of the text itself.
    EXPECT_EQ(std::get<receipt::TextLine>(receipt->layout.elements[1]).Text(),
              "             ┌───┐");
    EXPECT_TRUE(receipt::CheckWidth(receipt->layout));
}

TEST(ReceiptLineLayout, CutsOnceAtTheEndAndLeavesNoBlankReceiptAfterTheLastCut) {
    const auto cuts = [](const std::string& text) {
        return countOf<receipt::Cut>(build(text).Value().layout);
    };
    EXPECT_EQ(cuts("a"), 1u);
    // The blank lines after the cut do not start another receipt, so no second cut follows.
    EXPECT_EQ(cuts("a\n=\n\n"), 1u);
    // One cut is written in the document; the other closes the receipt that b began.
    EXPECT_EQ(cuts("a\n=\nb"), 2u);
}

} // namespace
} // namespace vaskor::receiptline
