// SPDX-License-Identifier: MIT
// What the encoder refuses (nothing of the job is made then), what it leaves out and notes,
// and the bytes of a styled row. The whole documents are printed and read back on the
// virtual printer (tests/end-to-end).

#include "ReceiptLineEncoder.h"

#include "EscPos.h"
#include "TestImages.h"

#include <gtest/gtest.h>

namespace vaskor::receiptline {
namespace {

// Takes three bytes at a time as a 24-bit group and cuts it into 6-bit digits. A short last group
// is filled with zero bits: n bytes give n + 1 digits and 3 - n "=" signs, so the single byte 0x4D
// becomes "TQ==".
std::string base64(std::string_view bytes) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t j = 0; j < 3; ++j) {
            // Without the cast to uint8_t, a byte above 0x7F could be negative where char is
            // signed, and its sign bits would overwrite the bytes already in the group.
            group = (group << 8) | (j < n ? uint8_t(bytes[i + j]) : 0);
        }
        for (size_t j = 0; j <= n; ++j) {
            text += kDigits[(group >> (18 - 6 * j)) & 63];
        }
        text.append(3 - n, '=');
    }
    return text;
}

// Opaque columns, red and black in turn, 8 dots high. Only the width matters to the tests.
std::string pngOfWidth(int width) {
    return base64(test::PngBytes(test::RgbaPng(width, 8, [](int x, int) {
        return std::array<uint8_t, 4>{uint8_t(x % 2 ? 0 : 255), 0, 0, 255};
    })));
}

// The paper is fixed at 32 columns and 384 dots, the limit on which the refusals below depend.
Result<EncodedJob> build(const std::string& text, bool sendCommands = false,
                         const PrinterProfile& printer = {}) {
    return BuildReceiptLine(text, PaperGeometry(32, 384), printer, sendCommands);
}

TEST(ReceiptLineEncoder, RefusesWhatThePaperCannotTakeWithItsLine) {
    // Where the reason stops after the line number, only the line is pinned and the rest of the
    // wording is free. 12345 has too few digits for an EAN. Sixty Code 39 characters at module 4
    // need well over 2000 dots. A QR Code at level H holds at most 1273 bytes, fewer than the 2000
    // given.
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
        const Result<EncodedJob> job = build(c.text);
        ASSERT_FALSE(job) << c.text.substr(0, 40);
        EXPECT_TRUE(job.Reason().starts_with(c.reason)) << job.Reason();
    }
    // 384 dots is the paper's exact width and still fits; 385 above is the first width refused.
    EXPECT_TRUE(build("{image:" + pngOfWidth(384) + "}"));
}

TEST(ReceiptLineEncoder, SendsCommandsOnlyWhenAllowed) {
    const std::string document = "{x:\\x1bp\\x00\\x19\\xfa}";
    // A command that is not allowed does not refuse the job: the job is built without it, and
    // commandsLeftOut tells the caller.
    const Result<EncodedJob> held = build(document);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->commandsLeftOut);
    EXPECT_EQ(held->bytes.find("\x1bp\x00\x19\xfa"), std::string::npos);
    const Result<EncodedJob> sent = build(document, true);
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->commandsLeftOut);
    // The length 5 keeps the bytes after the zero, at which a plain literal would end.
    EXPECT_NE(sent->bytes.find(std::string("\x1bp\x00\x19\xfa", 5)), std::string::npos);
}

TEST(ReceiptLineEncoder, PrintsStyledRunsFromTheMarginAndNotesWhatTheTableLacks) {
    const Result<EncodedJob> job = build("|\"Olá\" `€` ^x^");
    ASSERT_TRUE(job);
    EXPECT_EQ(job->table, CodeTable::PC850);
    EXPECT_EQ(job->absent, U"€");
    // Each style is switched on just before its run and off right after, so the blanks between are
    // plain. In PC850 á is the byte A0; € has no place there, so it prints as "?" and is listed in
    // absent.
    const std::string row = escpos::Bold(true) + "Ol\xA0" + escpos::Bold(false) + " " +
                            escpos::Invert(true) + "?" + escpos::Invert(false) + " " +
                            escpos::CharacterSize(2, 1) + "x" + escpos::CharacterSize(1, 1) + "\n";
    EXPECT_NE(job->bytes.find(row), std::string::npos);
}

TEST(ReceiptLineEncoder, CutsOnceAtTheEndAndLeavesNoBlankReceiptAfterTheLastCut) {
    // Only this exact partial cut is counted, so the figures below hold for the cutter of the
    // default profile.
    const std::string cut = CutCommands(Cutter::FullAndPartial, escpos::CutKind::Partial);
    const auto cuts = [&](const std::string& text) {
        const std::string bytes = build(text).Value().bytes;
        size_t count = 0;
        for (size_t at = bytes.find(cut); at != std::string::npos; at = bytes.find(cut, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(cuts("a"), 1u);
    // The blank lines after the cut print nothing, so the cut at the end is not added again; text
    // after a cut, as in the next case, does bring a second one.
    EXPECT_EQ(cuts("a\n=\n\n"), 1u);
    EXPECT_EQ(cuts("a\n=\nb"), 2u);
}

} // namespace
} // namespace vaskor::receiptline
