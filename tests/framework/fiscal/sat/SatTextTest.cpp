// Field formats and fitting text to the paper.
#include "SatText.h"
#include "SatFormat.h"

#include <gtest/gtest.h>

namespace vaskor::sat {
namespace {

// Checks, with literal input and output, how amounts are read and written, how document numbers,
// dates and keys are formatted, and how text is wrapped, paired and packed into a width counted in
// characters. It reads no files, and each test stands alone. The wrapping tests pair a general
// property, that nothing but blanks is lost, with exact results.
TEST(SatFormat, AmountsAreReadExactlyOrRefused) {
    struct Case {
        const char* text;
        int minPlaces, maxPlaces;
        std::optional<Decimal> expected;
    };
    // A Decimal is whole units and a number of decimal places, so trailing zeros survive:
    // "654.320" is 654320 with 3 places. Fourteen digits before the point are refused even with
    // only 16 in all, while thirteen are read.
    const Case cases[] = {
        // Money, unit prices with 2 or 3 decimals, quantities with 4.
        {"1528.00", 2, 2, Decimal{152800, 2}},
        {"0.05", 2, 2, Decimal{5, 2}},
        {"654.320", 2, 3, Decimal{654320, 3}},
        {"0.2500", 4, 4, Decimal{2500, 4}},
        {"9999999999999.99", 2, 2, Decimal{999999999999999, 2}},
        // Whole numbers where no decimals are required; up to 18 digits in all.
        {"12", 0, 4, Decimal{12, 0}},
        {"12.5", 0, 4, Decimal{125, 1}},
        {"99999999.9999999999", 0, 10, Decimal{999999999999999999, 10}},
        {"999999999.9999999999", 0, 10, std::nullopt},
        // Malformed: wrong decimals, comma, sign, exponent, blanks, empty parts, too long.
        {"1.5", 2, 2, std::nullopt},
        {"1.000", 2, 2, std::nullopt},
        {"1,50", 2, 2, std::nullopt},
        {"-1.00", 2, 2, std::nullopt},
        {"1e3.00", 2, 2, std::nullopt},
        {"1.00 ", 2, 2, std::nullopt},
        {".50", 2, 2, std::nullopt},
        {"1.", 2, 2, std::nullopt},
        {"10", 2, 2, std::nullopt},
        {"12345678901234.00", 2, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal> read = ParseDecimal(c.text, c.minPlaces, c.maxPlaces);
        // Presence is compared first, and the ASSERT ends the test on a mismatch, so c.expected
        // holds a value whenever read does.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->units, c.expected->units) << c.text;
            EXPECT_EQ(read->places, c.expected->places) << c.text;
        }
    }
}

TEST(SatFormat, AmountsAndQuantitiesUseBrazilianNotation) {
    EXPECT_EQ(FormatAmount({152800, 2}), "1.528,00");
    EXPECT_EQ(FormatAmount({5, 2}), "0,05");
    EXPECT_EQ(FormatAmount({654320, 3}), "654,320");
    EXPECT_EQ(FormatAmount({123456789012, 2}), "1.234.567.890,12");
    EXPECT_EQ(FormatAmount({999999999999999, 2}), "9.999.999.999.999,99");
    // Unlike amounts, which keep their places, quantities drop trailing zeros, and the comma too
    // when nothing is left after it: 12345000 with 4 places is 1234.5000 and prints as 1.234,5.
    EXPECT_EQ(FormatQuantity({10000, 4}), "1");
    EXPECT_EQ(FormatQuantity({2500, 4}), "0,25");
    EXPECT_EQ(FormatQuantity({15000, 4}), "1,5");
    EXPECT_EQ(FormatQuantity({12345000, 4}), "1.234,5");
    EXPECT_EQ(FormatQuantity({1, 4}), "0,0001");
    EXPECT_EQ(FormatQuantity({2, 0}), "2");
    EXPECT_EQ(FormatAmount({1234, 0}), "1.234");
}

TEST(SatFormat, DocumentsDatesAndKey) {
    EXPECT_EQ(FormatCpf("11122233396"), "111.222.333-96");
    EXPECT_EQ(FormatCnpj("08723218000186"), "08.723.218/0001-86");
    EXPECT_EQ(FormatPostalCode("04362060"), "04362-060");
    EXPECT_EQ(FormatSatSerial("900004019"), "900.004.019");
    EXPECT_EQ(FormatDateTime("20150806", "195048"), "06/08/2015 - 19:50:48");
    // The 44 digits become eleven groups of four.
    EXPECT_EQ(KeyInGroups("35150808723218000186599000040190000241114257"),
              "3515 0808 7232 1800 0186 5990 0004 0190 0002 4111 4257");
}

TEST(SatFormat, KeyCheckDigitIsModulo11) {
    // Real keys, and the remainders 0 and 1 that give 0.
    EXPECT_EQ(KeyCheckDigit("3515080872321800018659900004019000024111425"), 7);
    EXPECT_EQ(KeyCheckDigit("3515080872321800018659900004019000025334753"), 7);
    // The argument is the key's first 43 digits, without the check digit. Here the remainder is 0,
    // and since 11 - 0 is no single digit the result is 0.
    EXPECT_EQ(KeyCheckDigit(std::string(43, '0')), 0);
    EXPECT_EQ(KeyCheckDigit(std::string(42, '0') + "6"), 0); // 12 % 11 = 1: 11 - 1 = 10
    // The last digit weighs 2, so the sum is 2 and the check digit 11 - 2 = 9.
    EXPECT_EQ(KeyCheckDigit(std::string(42, '0') + "1"), 9);
}

// Wrap may drop blanks where it breaks a line, so both sides are compared without them. Going byte
// by byte keeps accented letters whole, because no byte of a multibyte UTF-8 character equals a
// blank.
std::string withoutSpaces(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != ' ') {
            result += c;
        }
    }
    return result;
}

TEST(SatText, WrapFitsAndLosesNoCharacter) {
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
        // Widths 5 and 1 force words to be cut, at 1 into single characters; accented letters must
        // still come out whole.
        for (size_t width : {64u, 48u, 42u, 32u, 5u, 1u}) {
            const std::vector<std::string> lines = Wrap(text, width);
            std::string joined;
            for (const std::string& line : lines) {
                EXPECT_LE(Width(line), width) << text;
                joined += line;
            }
            EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text)) << text << " at " << width;
        }
    }
}

TEST(SatText, WrapBreaksAtWordsAndSplitsOnlyWordsWiderThanALine) {
    using Lines = std::vector<std::string>;
    // "Troca somente" has 13 characters and " com" would make 17; "com a" with the next word would
    // make 18.
    EXPECT_EQ(Wrap("Troca somente com a apresentação", 16),
              (Lines{"Troca somente", "com a", "apresentação"}));
    // "IJ KL" would need five columns, so the rest of the cut word stays alone.
    EXPECT_EQ(Wrap("ABCDEFGHIJ KL", 4), (Lines{"ABCD", "EFGH", "IJ", "KL"}));
    // Blanks within a line and at its start are kept when no break falls there, and empty text
    // still gives one empty line.
    EXPECT_EQ(Wrap("Fed R$   0,23", 20), (Lines{"Fed R$   0,23"}));
    EXPECT_EQ(Wrap(" Balcao: Venda", 20), (Lines{" Balcao: Venda"}));
    EXPECT_EQ(Wrap("", 20), (Lines{""}));
    EXPECT_EQ(Width("ÇÃO"), 3u);
    // A word of a million characters is cut into full lines (and in linear time).
    const std::vector<std::string> huge = Wrap(std::string(1000001, 'x') + " fim", 64);
    // 1000001 = 15625 * 64 + 1, so one x is left over and shares the last line with the word after
    // it.
    ASSERT_EQ(huge.size(), 15626u);
    EXPECT_EQ(huge[15624], std::string(64, 'x'));
    EXPECT_EQ(huge.back(), "x fim");
}

TEST(SatText, LabelsValuesAndGroups) {
    using Lines = std::vector<std::string>;
    // The value ends at the last column: 8 characters, 7 blanks and 5 characters make 20. If label
    // and value do not fit together, as with 17 + 1 + 8 = 26 here, the value goes right-aligned on
    // a line of its own.
    EXPECT_EQ(LabelAndValue("TOTAL R$", "38,00", 20), (Lines{"TOTAL R$       38,00"}));
    EXPECT_EQ(LabelAndValue("Cartão de Crédito", "1.500,00", 20),
              (Lines{"Cartão de Crédito", "            1.500,00"}));
    // A label too long for the width is wrapped first, and the value joins its last line.
    EXPECT_EQ(LabelAndValue("Programa de fidelidade, Cashback", "5,00", 24),
              (Lines{"Programa de fidelidade,", "Cashback            5,00"}));
    // One blank between them is enough: 21 + 1 + 20 = 42.
    EXPECT_EQ(LabelAndValue("001 20001 Pão francês", "0,25 KG x 18,00 4,50", 42),
              (Lines{"001 20001 Pão francês 0,25 KG x 18,00 4,50"}));
    // The first two parts take 24 + 2 + 16 = 42 characters; the third would need 54. The separator
    // is left out where the line breaks.
    EXPECT_EQ(PackParts({"CNPJ: 08.723.218/0001-86", "IE: 149626224113", "IM: 123123"}, "  ", 48),
              (Lines{"CNPJ: 08.723.218/0001-86  IE: 149626224113", "IM: 123123"}));
    EXPECT_EQ(PackParts({"#", "COD", "DESC", "QTD"}, " | ", 12), (Lines{"# | COD", "DESC | QTD"}));
    EXPECT_EQ(AlignRight("1 UN x 2,50 2,50", 20), (Lines{"    1 UN x 2,50 2,50"}));
}

} // namespace
} // namespace vaskor::sat
