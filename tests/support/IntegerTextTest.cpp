// SPDX-License-Identifier: MIT
#include "support/IntegerText.h"

#include <gtest/gtest.h>

// The default passed below is 77 and no row that converts expects it, so a row with 77 stands for
// a refused text.
struct ParseCase {
    const char* text;
    int32_t expected;
};

// GoogleTest finds this function by its parameter type when it prints a test parameter; without it
// the struct would show as raw bytes. The quotes keep a leading or trailing blank visible.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseOrDefault : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseOrDefault, ReadsLikeThePlatformConversion) {
    EXPECT_EQ(StrToIntDef(GetParam().text, 77), GetParam().expected)
        << '"' << GetParam().text << '"';
}

// The limit on digits leaves leading zeros out: "$000000001" has nine digits and gives 1, while
// "$100000000", nine digits too, gives the default.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseOrDefault,
    testing::Values(
        // decimal, blanks and signs
        ParseCase{"80", 80}, ParseCase{" 90", 90}, ParseCase{"   -5", -5}, ParseCase{"+12", 12},
        ParseCase{"007", 7}, ParseCase{"2147483647", 2147483647},
        ParseCase{"-2147483648", INT32_MIN},
        // hexadecimal prefixes, and up to eight digits as a bit pattern
        ParseCase{"$1F", 31}, ParseCase{"x10", 16}, ParseCase{"X10", 16}, ParseCase{"0x10", 16},
        ParseCase{"0XfF", 255}, ParseCase{"-$10", -16}, ParseCase{"$FFFFFFFF", -1},
        ParseCase{"$80000000", INT32_MIN}, ParseCase{"$000000001", 1},
        // everything else gives the default
        ParseCase{"", 77}, ParseCase{"   ", 77}, ParseCase{"90 ", 77}, ParseCase{"9a", 77},
        ParseCase{"-", 77}, ParseCase{"+", 77}, ParseCase{"$", 77}, ParseCase{"0x", 77},
        ParseCase{"$100000000", 77}, ParseCase{"2147483648", 77}, ParseCase{"-2147483649", 77},
        ParseCase{"99999999999999999999", 77}, ParseCase{"1.5", 77}, ParseCase{"--1", 77},
        ParseCase{"\t5", 77}, ParseCase{"$G", 77}));
