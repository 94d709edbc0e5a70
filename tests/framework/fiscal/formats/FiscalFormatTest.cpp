// SPDX-License-Identifier: MIT
// Field formats: exact amounts, Brazilian notation, documents and access keys.
#include "framework/fiscal/formats/FiscalFormat.h"

#include <gtest/gtest.h>

namespace vaskor::fiscal {
namespace {

// Checks the text helpers behind a printed fiscal receipt in both directions: ParseDecimal turns
// the text of an amount into a Decimal of whole units and a count of places, and the Format
// functions turn such pairs into printed text. The reading test walks a table in which nullopt
// stands for a refusal. The others pin single calls, among them KeyCheckDigit on keys without
// their last digit. The tests share no state and can run in any order.
TEST(ReceiptFormat, AmountsAreReadExactlyOrRefused) {
    struct Case {
        const char* text;
        // Both bounds are inclusive: with 2 and 3 "654.320" passes, with 2 and 2 "1.000" is
        // refused.
        int minPlaces, maxPlaces;
        std::optional<Decimal> expected;
    };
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
        // Stops the test on a mismatch, since the checks below read expected whenever read holds a
        // value.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read) {
            // Units and places are compared apart because equal values can differ in form:
            // "0.2500" must stay 2500 with 4 places and not become 25 with 2.
            EXPECT_EQ(read->units, c.expected->units) << c.text;
            EXPECT_EQ(read->places, c.expected->places) << c.text;
        }
    }
}

TEST(ReceiptFormat, AmountsAndQuantitiesUseBrazilianNotation) {
    EXPECT_EQ(FormatAmount({152800, 2}), "1.528,00");
    EXPECT_EQ(FormatAmount({5, 2}), "0,05");
    EXPECT_EQ(FormatAmount({654320, 3}), "654,320");
    EXPECT_EQ(FormatAmount({123456789012, 2}), "1.234.567.890,12");
    EXPECT_EQ(FormatAmount({999999999999999, 2}), "9.999.999.999.999,99");
    EXPECT_EQ(FormatQuantity({10000, 4}), "1");
    EXPECT_EQ(FormatQuantity({2500, 4}), "0,25");
    EXPECT_EQ(FormatQuantity({15000, 4}), "1,5");
    EXPECT_EQ(FormatQuantity({12345000, 4}), "1.234,5");
    EXPECT_EQ(FormatQuantity({1, 4}), "0,0001");
    EXPECT_EQ(FormatQuantity({2, 0}), "2");
    EXPECT_EQ(FormatAmount({1234, 0}), "1.234");
    // A unit price keeps at least two decimals: 9,4900000000 loses eight zeros and stops at 9,49,
    // while 12 gains two.
    EXPECT_EQ(FormatUnitPrice({94900000000, 10}), "9,49");
    EXPECT_EQ(FormatUnitPrice({429, 1}), "42,90");
    EXPECT_EQ(FormatUnitPrice({12, 0}), "12,00");
    EXPECT_EQ(FormatUnitPrice({1234500000, 10}), "0,12345");
    EXPECT_EQ(FormatUnitPrice({123456789, 3}), "123.456,789");
}

TEST(ReceiptFormat, DocumentsAndKey) {
    EXPECT_EQ(ZeroPadded("52490", 9), "000052490");
    // A number already longer than the width comes back whole and is not cut.
    EXPECT_EQ(ZeroPadded("1234", 3), "1234");
    EXPECT_EQ(FormatCpf("38461927591"), "384.619.275-91");
    EXPECT_EQ(FormatCnpj("12345678000195"), "12.345.678/0001-95");
    EXPECT_EQ(FormatCnpj("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormatPostalCode("04362060"), "04362-060");
    EXPECT_EQ(KeyInGroups("35260312345678000195599000123450044713819271"),
              "3526 0312 3456 7800 0195 5990 0012 3450 0447 1381 9271");
}

TEST(ReceiptFormat, KeyCheckDigitIsModulo11) {
    // CF-e-SAT and NFC-e keys, and the remainders 0 and 1 that give 0.
    EXPECT_EQ(KeyCheckDigit("3526031234567800019559900012345004471381927"), 1);
    EXPECT_EQ(KeyCheckDigit("3526027392046100015659900002631000123552901"), 7);
    EXPECT_EQ(KeyCheckDigit("3526116576695000017765001000524900168381364"), 7);
    EXPECT_EQ(KeyCheckDigit(std::string(43, '0')), 0);
    EXPECT_EQ(KeyCheckDigit(std::string(42, '0') + "6"), 0); // 12 % 11 = 1: 11 - 1 = 10
    // The last digit weighs 2: 1 x 2 leaves 2, and 11 - 2 gives 9.
    EXPECT_EQ(KeyCheckDigit(std::string(42, '0') + "1"), 9);
    // An alphanumeric CNPJ in the key: each letter weighs its code minus 48 (B is 18:
    // 36 % 11 = 3 gives 8).
    EXPECT_EQ(KeyCheckDigit(std::string(42, '0') + "B"), 8);
    // 6 + 14 + 23 characters make the 43 that the digit is worked out from, with the letters at
    // their real place inside the CNPJ.
    EXPECT_EQ(KeyCheckDigit("352611"
                            "12ABC34501DE35"
                            "65001000524900168381364"),
              1);
}

} // namespace
} // namespace vaskor::fiscal
