// SPDX-License-Identifier: MIT
// What the reader makes of a document's bytes and properties, and what it refuses. How the
// lines are laid out is checked against the reference processor itself (the oracle test).

#include "framework/receiptline/ReceiptLineDocument.h"

#include <gtest/gtest.h>

namespace vaskor::receiptline {
namespace {

// A refused document fails the calling test through EXPECT and comes back empty, so the caller
// goes on and must not assume that a line is there.
Document read(std::string_view text) {
    Result<Document> document = ReadReceiptLine(text);
    EXPECT_TRUE(document) << (document ? "" : document.Reason());
    return document ? document.Value() : Document{};
}

// Looks at the first line alone, so the text must open with a property line; std::get throws on
// any other kind of statement. An empty document gives the defaults.
Properties propertiesOf(std::string_view text) {
    const Document document = read(text);
    return document.lines.empty() ? Properties{}
                                  : std::get<Properties>(document.lines.front().statement);
}

// Drops the styles and keeps the characters in order, for tests that care only about the text of a
// column.
std::u32string charactersOf(const Column& column) {
    std::u32string text;
    for (const Glyph& glyph : column.glyphs) {
        text += glyph.character;
    }
    return text;
}

TEST(ReceiptLineDocument, RefusesWhatDoesNotParseWithItsLine) {
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        // properties
        {"ok\n{align:top}", "ReceiptLine linha 2: align 'top' invalido (left, center ou right)"},
        {"{a:left;zoom:2}", "ReceiptLine linha 1: propriedade desconhecida 'zoom'"},
        {"{ALIGN:left}", "ReceiptLine linha 1: propriedade desconhecida 'ALIGN'"},
        {"{align}", "ReceiptLine linha 1: propriedade 'align' sem ':'"},
        {"{code:}", "ReceiptLine linha 1: propriedade 'code:' sem valor"},
        {"{width:10,x}", "ReceiptLine linha 1: width 'x' invalido (auto, * ou um numero)"},
        {"{w:3.5}", "ReceiptLine linha 1: width '3.5' invalido (auto, * ou um numero)"},
        {"{border:3}", "ReceiptLine linha 1: border '3' invalido (line, space, none, 0, 1 ou 2)"},
        {"{text:cut}", "ReceiptLine linha 1: text 'cut' invalido (wrap ou nowrap)"},
        {"{option:pdf417}", "ReceiptLine linha 1: option 'pdf417' invalido (um tipo, hri, nohri, "
                            "l, m, q, h, modulo 2-4, altura 24-240 ou celula 3-8)"},
        {"{o:code39 300}", "ReceiptLine linha 1: option '300' invalido (um tipo, hri, nohri, l, "
                           "m, q, h, modulo 2-4, altura 24-240 ou celula 3-8)"},
        {"{image:not base64!}", "ReceiptLine linha 1: image nao e base64"},
        {"{image:R0lGODlhAQABAAAAACw=}", "ReceiptLine linha 1: image nao e um PNG"},
        {"{command:\u20ac}",
         "ReceiptLine linha 1: command tem caracteres que nao sao bytes (use \\xNN)"},
        {"{c:\\xZZ}", "ReceiptLine linha 1: \\x precisa de dois algarismos hexadecimais"},
        // braces outside a property, which the reference drops with the whole line
        {"a\n\nTotal {R$} | 10",
         "ReceiptLine linha 3: { ou } fora de uma propriedade de linha inteira (escreva \\{ ou "
         "\\})"},
        {"{c:a|b}", "ReceiptLine linha 1: { ou } fora de uma propriedade de linha inteira "
                    "(escreva \\{ ou \\})"},
        {"x | {a:left}", "ReceiptLine linha 1: { ou } fora de uma propriedade de linha inteira "
                         "(escreva \\{ ou \\})"},
        // text
        {"a\r\nb\rpreco \\x4g", "ReceiptLine linha 3: \\x precisa de dois algarismos "
                                "hexadecimais"},
        {"ok\nok\n\xC3(", "ReceiptLine linha 3: o texto nao e UTF-8"},
        {std::string(kMostDocumentBytes + 1, 'a'),
         "documento ReceiptLine com mais de 1 MiB (1048577 bytes)"},
    };
    for (const auto& c : cases) {
        const Result<Document> document = ReadReceiptLine(c.text);
        // Must be ASSERT, as the next line reads the reason of a refusal. The text is cut to 40
        // characters because the last case is longer than 1 MiB.
        ASSERT_FALSE(document) << c.text.substr(0, 40);
        EXPECT_EQ(document.Reason(), c.reason);
    }
}

TEST(ReceiptLineDocument, TakesPropertiesWithTheirAbbreviationsAndValuesInAnyCase) {
    // Values may be in any case, but names may not: {ALIGN:left} is refused above. Blanks around
    // names and values, an empty part after the last semicolon and the "_" property are all
    // accepted without effect. Both a blank and a comma separate widths, so "10 *,0" is three of
    // them.
    const Properties all = propertiesOf("{ align : RIGHT ; w: 10 *,0 ; border:Line; text:NoWrap;"
                                        " o:QRCODE 5 h; c:Olá\\;\\x41; x:\\x1bp\\x00; _:nada ; }");
    EXPECT_EQ(all.alignment, Alignment::Right);
    EXPECT_EQ(all.widths, (Widths{false, {10, kShare, 0}}));
    EXPECT_EQ(all.border, kLineBorder);
    EXPECT_EQ(all.wrap, false);
    ASSERT_TRUE(all.option);
    EXPECT_EQ(all.option->symbol, Symbol::QrCode);
    // 5 lies outside the module range 2-4 and the height range 24-240, so it can only be the cell
    // size.
    EXPECT_EQ(all.option->cellSize, 5);
    EXPECT_EQ(all.option->level, 'H');
    // An escaped semicolon stays in the value instead of ending the property, and \x41 becomes the
    // letter A.
    EXPECT_EQ(all.code, "Olá;A");
    // The length is given because the command ends in a zero byte, at which a plain literal would
    // stop.
    EXPECT_EQ(all.command, std::string("\x1bp\0", 3));
    // "3, *" is three widths as the reference splits it: the empty one hides a column.
    EXPECT_EQ(propertiesOf("{width:3, *}").widths, (Widths{false, {3, 0, kShare}}));
    EXPECT_EQ(propertiesOf("{width:AUTO}").widths, Widths{});
}

TEST(ReceiptLineDocument, OptionNumbersSetWhatTheirRangeIsFor) {
    // 3 is a module width and a QR cell; 100 a height; a later number of a range set is no
    // longer taken, and what the option leaves out is the default again.
    const CodeOption option = *propertiesOf("{o:itf,3,100,hri}").option;
    EXPECT_EQ(option, (CodeOption{Symbol::Itf, 3, 100, true, 3, 'L'}));
    // jan is another name for the Ean symbol; everything else keeps its default.
    EXPECT_EQ(*propertiesOf("{o:jan}").option, (CodeOption{Symbol::Ean}));
    // 8 fits only the cell range 3-8 and is taken there. 4 fits both the module range and the cell
    // range, but the cell is already set, so it becomes the module width and the cell stays 8.
    EXPECT_EQ(*propertiesOf("{o:nw7 8 4}").option, (CodeOption{Symbol::Codabar, 4, 72, false, 8}));
}

TEST(ReceiptLineDocument, DecodesThePngOfAnImage) {
    const Properties image =
        propertiesOf("{i:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgAB "
                     "SK+kcQAAAABJRU5ErkJggg==}");
    ASSERT_TRUE(image.image);
    // The eight-byte signature that opens every PNG. It holds no zero byte, so the plain literal
    // compares in full.
    EXPECT_EQ(image.image->substr(0, 8), "\x89PNG\r\n\x1a\n");
    // 67 bytes are 22 groups of three and one byte over, which is why the base64 ends in "=="; the
    // count shows that the tail was neither lost nor padded.
    EXPECT_EQ(image.image->size(), 67u);
}

TEST(ReceiptLineDocument, ReadsTextAsNfcWithoutItsByteOrderMark) {
    // "Ação" with a combining cedilla and tilde prints as the letters a code table has.
    const Document document = read("\xEF\xBB\xBF"
                                   "Ac\xCC\xA7"
                                   "a\xCC\x83o");
    ASSERT_EQ(document.lines.size(), 1u);
    const auto& line = std::get<TextLine>(document.lines[0].statement);
    EXPECT_EQ(charactersOf(line.columns[0]), U"Ação");
}

TEST(ReceiptLineDocument, ReadsDecorationsAndEscapesIntoStyledCharacters) {
    // A caret run of another count switches the size; the same count again ends it.
    const Document document = read("_u_\"b\"`i`^w^^^h^^^^^^^6^^^^^^^^^^^^~\\n\\x07\\q\\^");
    const auto& glyphs = std::get<TextLine>(document.lines[0].statement).columns[0].glyphs;
    // The three flags are set by _, " and ` in that order; the numbers are width and height. One
    // caret doubles the width only, three give 2 by 2 and seven give 6 by 6. The blank made from ~
    // has the default style, which shows that the carets after the 6 ended the size. \x07 and the
    // unknown escape \q leave no glyph, so nine remain.
    const std::vector<std::pair<char32_t, Style>> expected = {
        {U'u', {true, false, false, 1, 1}},
        {U'b', {false, true, false, 1, 1}},
        {U'i', {false, false, true, 1, 1}},
        {U'w', {false, false, false, 2, 1}},
        {U'h', {false, false, false, 2, 2}},
        {U'6', {false, false, false, 6, 6}},
        {U' ', {}},
        {kBreak, {}},
        {U'^', {}},
    };
    // Must hold before the loop, which indexes both lists by the length of the expected one.
    ASSERT_EQ(glyphs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(glyphs[i].character, expected[i].first) << i;
        EXPECT_EQ(glyphs[i].style, expected[i].second) << i;
    }
}

TEST(ReceiptLineDocument, TellsRulesCutsAndPropertiesFromText) {
    // Blanks around a cut do not matter, but a blank between the dashes of "- -" makes it text.
    // Escaping the first dash also makes a line text, and the backslash itself is not kept.
    const Document document = read("---\n  ===  \n{a:left}\n- -\n\\---");
    ASSERT_EQ(document.lines.size(), 5u);
    EXPECT_TRUE(std::holds_alternative<Rule>(document.lines[0].statement));
    EXPECT_TRUE(std::holds_alternative<Cut>(document.lines[1].statement));
    EXPECT_TRUE(std::holds_alternative<Properties>(document.lines[2].statement));
    EXPECT_TRUE(std::holds_alternative<TextLine>(document.lines[3].statement));
    EXPECT_EQ(charactersOf(std::get<TextLine>(document.lines[4].statement).columns[0]), U"---");
    // The number counts every line of the source from 1, whatever its kind.
    EXPECT_EQ(document.lines[4].number, 5);
}

} // namespace
} // namespace vaskor::receiptline
