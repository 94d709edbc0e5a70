// SPDX-License-Identifier: MIT
// The access key's shape and check digit, with the alphanumeric CNPJ's letters.
#include "framework/fiscal/nfce/AccessKey.h"

#include <gtest/gtest.h>

namespace vaskor::nfce {
namespace {

// Pins three functions over the 44-character access key: AccessKeyCheckDigit works out the last
// character from the 43 before it, IsAccessKeyShape accepts or refuses a whole key, and
// SplitAccessKey cuts one into its fields. Each is called on literals, with no shared state.
TEST(AccessKey, CheckDigitCountsLettersAsTheirAsciiCodeMinus48) {
    struct Case {
        const char* first43;
        char digit;
    };
    const Case cases[] = {
        // The fact sheet's invented key, and an issuer with letters in its CNPJ.
        {"3526116576695000017765001000524900168381364", '7'},
        {"3526124R7XK2M900016265001000001540127719046", '5'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccessKeyCheckDigit(c.first43), c.digit) << c.first43;
    }
}

TEST(AccessKey, ShapeAllowsCapitalsInTheCnpjsBaseOnly) {
    EXPECT_TRUE(IsAccessKeyShape("35261165766950000177650010005249001683813647"));
    EXPECT_TRUE(IsAccessKeyShape("3526124R7XK2M9000162650010000015401277190465"));
    // Only the form counts here: this key ends in 5 although its first 43 characters work out to
    // 1.
    EXPECT_TRUE(IsAccessKeyShape("352611ZZZZZZZZZZZZ62650010000015401277190465"));
    EXPECT_FALSE(IsAccessKeyShape("3526124r7xk2m9000162650010000015401277190465"));
    EXPECT_FALSE(IsAccessKeyShape("35A6124R7XK2M9000162650010000015401277190465"));
    // The letter falls on the first of the CNPJ's two closing digits, which must stay numeric.
    EXPECT_FALSE(IsAccessKeyShape("3526124R7XK2M90001A2650010000015401277190465"));
    // 43 characters here and 45 below: one too few and one too many.
    EXPECT_FALSE(IsAccessKeyShape("3526124R7XK2M900016265001000001540127719046"));
    EXPECT_FALSE(IsAccessKeyShape("3526124R7XK2M90001626500100000154012771904650"));

    // The fields are cut by position: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 + 1 = 44.
    const AccessKeyParts parts = SplitAccessKey("3526124R7XK2M9000162650010000015401277190465");
    EXPECT_EQ(parts.state, "35");
    EXPECT_EQ(parts.yearMonth, "2612");
    EXPECT_EQ(parts.issuer, "4R7XK2M9000162");
    EXPECT_EQ(parts.model, "65");
    EXPECT_EQ(parts.series, "001");
    EXPECT_EQ(parts.number, "000001540");
    EXPECT_EQ(parts.emissionType, "1");
    EXPECT_EQ(parts.code, "27719046");
    EXPECT_EQ(parts.checkDigit, "5");
}

} // namespace
} // namespace vaskor::nfce
