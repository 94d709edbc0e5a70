// Field formats and fitting text to the paper.
#include "SatText.h"
#include "SatFormat.h"

#include <gtest/gtest.h>

namespace vaskor::sat {
namespace {

// Compares the amount reader, the field formatters, the key's check digit and the line layout
// functions with literal expected results. Amounts travel as a whole number of units plus a count
// of decimals, so 654.320 stays 654320 with 3 and is never rounded between reading and printing.
// The layout tests measure width in characters and expect one string per printed line. No test
// leaves state behind for another, so their order does not matter.
TEST(SatFormat, AmountsAreReadExactlyOrRefused) {
    struct Caso {
        const char* texto;
        int minCasas, maxCasas;
        std::optional<Decimal> esperado;
    };
    // The two numbers bound how many decimals a text may have: 654.320 passes with 2 to 3, while
    // 1.5 fails with 2 to 2. Thirteen integer digits are accepted in the last good row and
    // fourteen are refused in the last bad one.
    const Caso casos[] = {
        // Money, unit prices with 2 or 3 decimals, quantities with 4.
        {"1528.00", 2, 2, Decimal{152800, 2}},
        {"0.05", 2, 2, Decimal{5, 2}},
        {"654.320", 2, 3, Decimal{654320, 3}},
        {"0.2500", 4, 4, Decimal{2500, 4}},
        {"9999999999999.99", 2, 2, Decimal{999999999999999, 2}},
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
    for (const Caso& caso : casos) {
        const std::optional<Decimal> lido = LeDecimal(caso.texto, caso.minCasas, caso.maxCasas);
        // This must be an ASSERT: it leaves the test on a mismatch, so the lines below never
        // dereference an empty esperado.
        ASSERT_EQ(lido.has_value(), caso.esperado.has_value()) << caso.texto;
        if (lido) {
            EXPECT_EQ(lido->unidades, caso.esperado->unidades) << caso.texto;
            EXPECT_EQ(lido->casas, caso.esperado->casas) << caso.texto;
        }
    }
}

TEST(SatFormat, AmountsAndQuantitiesUseBrazilianNotation) {
    EXPECT_EQ(FormataValor({152800, 2}), "1.528,00");
    EXPECT_EQ(FormataValor({5, 2}), "0,05");
    EXPECT_EQ(FormataValor({654320, 3}), "654,320");
    EXPECT_EQ(FormataValor({123456789012, 2}), "1.234.567.890,12");
    EXPECT_EQ(FormataValor({999999999999999, 2}), "9.999.999.999.999,99");
    // Quantities drop trailing zeros, and the comma too when no decimal is left: 10000 with 4
    // decimals is 1,0000 and prints as 1. Amounts keep their zeros, as 654,320 does above.
    EXPECT_EQ(FormataQuantidade({10000, 4}), "1");
    EXPECT_EQ(FormataQuantidade({2500, 4}), "0,25");
    EXPECT_EQ(FormataQuantidade({15000, 4}), "1,5");
    EXPECT_EQ(FormataQuantidade({12345000, 4}), "1.234,5");
    EXPECT_EQ(FormataQuantidade({1, 4}), "0,0001");
}

TEST(SatFormat, DocumentsDatesAndKey) {
    EXPECT_EQ(FormataCpf("11122233396"), "111.222.333-96");
    EXPECT_EQ(FormataCnpj("08723218000186"), "08.723.218/0001-86");
    EXPECT_EQ(FormataCep("04362060"), "04362-060");
    EXPECT_EQ(FormataSerie("900004019"), "900.004.019");
    EXPECT_EQ(FormataDataHora("20150806", "195048"), "06/08/2015 - 19:50:48");
    // The 44 digits make eleven groups of four. The last digit, 7, is the check digit that the
    // next test computes from the 43 before it.
    EXPECT_EQ(ChaveEmGrupos("35150808723218000186599000040190000241114257"),
              "3515 0808 7232 1800 0186 5990 0004 0190 0002 4111 4257");
}

TEST(SatFormat, KeyCheckDigitIsModulo11) {
    // Real keys, and the remainders 0 and 1 that give 0.
    EXPECT_EQ(DigitoVerificadorChave("3515080872321800018659900004019000024111425"), 7);
    EXPECT_EQ(DigitoVerificadorChave("3515080872321800018659900004019000025334753"), 7);
    EXPECT_EQ(DigitoVerificadorChave(std::string(43, '0')), 0);
    EXPECT_EQ(DigitoVerificadorChave(std::string(42, '0') + "6"), 0); // 12 % 11 = 1: 11 - 1 = 10
    // The rightmost digit has weight 2, so the sum is 2 and the check digit is 11 - 2 = 9.
    EXPECT_EQ(DigitoVerificadorChave(std::string(42, '0') + "1"), 9);
}

// Wrapping may drop blanks where it breaks a line, so both sides are compared without them. Going
// byte by byte is enough, because the byte of a blank never occurs inside a multi-byte UTF-8
// character.
std::string SemEspacos(std::string_view texto) {
    std::string resultado;
    for (char c : texto) {
        if (c != ' ') {
            resultado += c;
        }
    }
    return resultado;
}

TEST(SatText, WrapFitsAndLosesNoCharacter) {
    const std::string textos[] = {
        "Conjunto de panelas antiaderentes com revestimento cerâmico, tampas de vidro, alças de "
        "silicone e proteção térmica ÚNICA",
        "Fed R$   0,23 / Est R$   0,36   ",
        "   recuo inicial antes do texto que segue por varias colunas",
        "PALAVRAMUITOLONGAQUENAOCABEEMLINHANENHUMADOPAPELTERMICOÇÇÇÇÇÇÇÇÇÇÇ fim",
        "a b c d e f g h i j k l m n o p q r s t u v w x y z",
        "",
    };
    for (const std::string& texto : textos) {
        // Width 1 puts each character on a line of its own, which would expose a split inside an
        // accented letter.
        for (size_t largura : {64u, 48u, 42u, 32u, 5u, 1u}) {
            const std::vector<std::string> linhas = Quebra(texto, largura);
            std::string juntas;
            for (const std::string& linha : linhas) {
                EXPECT_LE(Largura(linha), largura) << texto;
                juntas += linha;
            }
            EXPECT_EQ(SemEspacos(juntas), SemEspacos(texto)) << texto << " em " << largura;
        }
    }
}

TEST(SatText, WrapBreaksAtWordsAndSplitsOnlyWordsWiderThanALine) {
    using Linhas = std::vector<std::string>;
    // Adding "com" to the first line would make 17 columns, and adding the last word to "com a"
    // would make 18, so both move down.
    EXPECT_EQ(Quebra("Troca somente com a apresentação", 16),
              (Linhas{"Troca somente", "com a", "apresentação"}));
    EXPECT_EQ(Quebra("ABCDEFGHIJ KL", 4), (Linhas{"ABCD", "EFGH", "IJ", "KL"}));
    EXPECT_EQ(Quebra("Fed R$   0,23", 20), (Linhas{"Fed R$   0,23"}));
    EXPECT_EQ(Quebra(" Balcao: Venda", 20), (Linhas{" Balcao: Venda"}));
    EXPECT_EQ(Quebra("", 20), (Linhas{""}));
    EXPECT_EQ(Largura("ÇÃO"), 3u);
    // A word of a million characters is cut into full lines (and in linear time).
    const std::vector<std::string> longa = Quebra(std::string(1000001, 'x') + " fim", 64);
    // 1000001 letters fill 15625 lines of 64 and leave one over, which shares the last line with
    // "fim".
    ASSERT_EQ(longa.size(), 15626u);
    EXPECT_EQ(longa[15624], std::string(64, 'x'));
    EXPECT_EQ(longa.back(), "x fim");
}

TEST(SatText, LabelsValuesAndGroups) {
    using Linhas = std::vector<std::string>;
    EXPECT_EQ(EsquerdaDireita("TOTAL R$", "38,00", 20), (Linhas{"TOTAL R$       38,00"}));
    // Label and value need 17 + 8 columns and only 20 exist, so the value goes alone to the right
    // edge of a second line.
    EXPECT_EQ(EsquerdaDireita("Cartão de Crédito", "1.500,00", 20),
              (Linhas{"Cartão de Crédito", "            1.500,00"}));
    EXPECT_EQ(EsquerdaDireita("Programa de fidelidade, Cashback", "5,00", 24),
              (Linhas{"Programa de fidelidade,", "Cashback            5,00"}));
    // The first two items take 24 + 2 + 16 = 42 columns; the third would bring the line to 54. The
    // separator is dropped where the line breaks.
    EXPECT_EQ(Agrupa({"CNPJ: 08.723.218/0001-86", "IE: 149626224113", "IM: 123123"}, "  ", 48),
              (Linhas{"CNPJ: 08.723.218/0001-86  IE: 149626224113", "IM: 123123"}));
    EXPECT_EQ(Agrupa({"#", "COD", "DESC", "QTD"}, " | ", 12), (Linhas{"# | COD", "DESC | QTD"}));
    EXPECT_EQ(AlinhaDireita("1 UN x 2,50 2,50", 20), (Linhas{"    1 UN x 2,50 2,50"}));
}

} // namespace
} // namespace vaskor::sat
