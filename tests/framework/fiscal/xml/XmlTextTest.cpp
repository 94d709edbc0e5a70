// SPDX-License-Identifier: MIT
// Text for replies: plain ASCII whatever the document held.
#include "framework/fiscal/xml/XmlText.h"

#include <gtest/gtest.h>

namespace vaskor::xml {
namespace {

TEST(XmlText, RepliesInPlainAscii) {
    EXPECT_EQ(AsciiApproximation("Rejeição: Duplicidade de NF-e"), "Rejeicao: Duplicidade de NF-e");
    EXPECT_EQ(AsciiApproximation("ÀÉÎÕÜÇÑ àéîõüçñ ÿ"), "AEIOUCN aeioucn y");
    EXPECT_EQ(AsciiApproximation("€ 5\x1b!"), "? 5 !");
    EXPECT_EQ(AsciiApproximation("a\xFF"
                                 "b"),
              "a?b");
    EXPECT_EQ(CharacterCount("Ação€"), 5u);
}

} // namespace
} // namespace vaskor::xml
