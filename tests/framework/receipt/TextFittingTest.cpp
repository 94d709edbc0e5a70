// SPDX-License-Identifier: MIT
// Fitting text to the paper.
#include "framework/receipt/TextFitting.h"

#include <gtest/gtest.h>

namespace vaskor::receipt {
namespace {

// Checks how text is wrapped, aligned and joined for a given number of columns. The first test
// states what must hold for every sample at every width tried, and the other two pin exact lines.
// Wrapping may drop blanks at a break, so the first test compares input and output through
// withoutSpaces.
std::string withoutSpaces(std::string_view text) {
    std::string result;
    for (char c : text) {
        // Going byte by byte suits UTF-8, where no byte of a multi-byte character equals a space.
        if (c != ' ') {
            result += c;
        }
    }
    return result;
}

TEST(ReceiptText, WrapFitsAndLosesNoCharacter) {
    const std::string texts[] = {
        "Conjunto de panelas antiaderentes com revestimento cerâmico, tampas de vidro, alças de "
        "silicone e proteção térmica ÚNICA",
        "Fed R$   0,23 / Est R$   0,36   ",
        "   recuo inicial antes do texto que segue por varias colunas",
        "PALAVRAMUITOLONGAQUENAOCABEEMLINHANENHUMADOPAPELTERMICOÇÇÇÇÇÇÇÇÇÇÇ fim",
        "a b c d e f g h i j k l m n o p q r s t u v w x y z",
        "",
    };
    for (const std::string& text : texts) {
        for (size_t width : {64u, 48u, 42u, 32u, 5u, 1u}) {
            const std::vector<std::string> lines = Wrap(text, width);
            std::string joined;
            for (const std::string& line : lines) {
                // Width counts an accented letter as one column although it takes two bytes, so
                // size() would overstate the line.
                EXPECT_LE(Width(line), width) << text;
                joined += line;
            }
            EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text)) << text << " at " << width;
        }
    }
}

TEST(ReceiptText, WrapBreaksAtWordsAndSplitsOnlyWordsWiderThanALine) {
    using Lines = std::vector<std::string>;
    // "Troca somente" is 13 wide and " com" would make it 17, past 16, so the line breaks there.
    EXPECT_EQ(Wrap("Troca somente com a apresentação", 16),
              (Lines{"Troca somente", "com a", "apresentação"}));
    // The leftover "IJ" stays alone because "IJ KL" would be 5 wide.
    EXPECT_EQ(Wrap("ABCDEFGHIJ KL", 4), (Lines{"ABCD", "EFGH", "IJ", "KL"}));
    EXPECT_EQ(Wrap("Fed R$   0,23", 20), (Lines{"Fed R$   0,23"}));
    EXPECT_EQ(Wrap(" Balcao: Venda", 20), (Lines{" Balcao: Venda"}));
    EXPECT_EQ(Wrap("", 20), (Lines{""}));
    EXPECT_EQ(Width("ÇÃO"), 3u);
    // A word of a million characters is cut into full lines (and in linear time).
    const std::vector<std::string> huge = Wrap(std::string(1000001, 'x') + " fim", 64);
    // 1000001 characters make 15625 full lines of 64 with one left over, and that one shares the
    // last line with "fim".
    ASSERT_EQ(huge.size(), 15626u);
    EXPECT_EQ(huge[15624], std::string(64, 'x'));
    EXPECT_EQ(huge.back(), "x fim");
}

TEST(ReceiptText, LabelsValuesAndGroups) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(LabelAndValue("TOTAL R$", "38,00", 20), (Lines{"TOTAL R$       38,00"}));
    // 17 + 1 + 8 = 26 columns exceed 20, so the value moves to a line of its own, still aligned
    // right.
    EXPECT_EQ(LabelAndValue("Cartão de Crédito", "1.500,00", 20),
              (Lines{"Cartão de Crédito", "            1.500,00"}));
    EXPECT_EQ(LabelAndValue("Programa de fidelidade, Cashback", "5,00", 24),
              (Lines{"Programa de fidelidade,", "Cashback            5,00"}));
    // 21 + 1 + 20 is exactly 42: a single space between label and value is enough to share the
    // line.
    EXPECT_EQ(LabelAndValue("001 20001 Pão francês", "0,25 KG x 18,00 4,50", 42),
              (Lines{"001 20001 Pão francês 0,25 KG x 18,00 4,50"}));
    // The first two parts take 24 + 2 + 16 = 42 columns; the third would need 54, so it starts a
    // new line and the separator at the break is dropped.
    EXPECT_EQ(PackParts({"CNPJ: 52.817.364/0001-62", "IE: 149626224113", "IM: 123123"}, "  ", 48),
              (Lines{"CNPJ: 52.817.364/0001-62  IE: 149626224113", "IM: 123123"}));
    EXPECT_EQ(PackParts({"#", "COD", "DESC", "QTD"}, " | ", 12), (Lines{"# | COD", "DESC | QTD"}));
    EXPECT_EQ(AlignRight("1 UN x 2,50 2,50", 20), (Lines{"    1 UN x 2,50 2,50"}));
    EXPECT_EQ(JoinPresent({"", "Rua A", "", "10", ""}, ", "), "Rua A, 10");
    EXPECT_EQ(JoinPresent({"", ""}, ", "), "");
}

} // namespace
} // namespace vaskor::receipt
