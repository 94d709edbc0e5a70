// SPDX-License-Identifier: MIT
#include "support/Base64.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

// Round trips cover each remainder of a length divided by three, and binary bytes; the fixed texts
// pin strictness.
TEST(Base64, DecodesWhatItEncodesAndRefusesWhatIsNotBase64) {
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                     std::string("abc"), std::string("\0\xFF\x1B@", 4)}) {
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
    }
    EXPECT_EQ(DecodeBase64("TWFu"), "Man");
    EXPECT_EQ(DecodeBase64("TWE"), "Ma");                                // padding may be left out
    EXPECT_EQ(DecodeBase64("TW\nFu\r\n TQ==", Blanks::Skipped), "ManM"); // as a document wraps it
    // TW== and TR== are refused for their leftover bits: R is 17, 010001, and its last four bits
    // must be zero, as in TQ==.
    for (const char* bad : {"TWFu!", "TW Fu", "T", "TWF=u", "TW==", "=", "TWFuTQ=x", "TR=="}) {
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
    }
}

} // namespace
} // namespace vaskor
