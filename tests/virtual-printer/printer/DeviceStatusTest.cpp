// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/printer/DeviceStatus.h"

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

// Runs RealTimeStatus over a table of printer states and query numbers, comparing the single byte
// it returns with the one expected. A second test covers query numbers that must get no byte.
struct Case {
    const char* what;
    DeviceStatus status;
    int n;
    uint8_t expected;
};

// Drawer bit SET means open: the convention the driver library reads back.
const Case kCases[] = {
    {"idle printer", {}, 1, 0x12},
    {"off line", {true, false, false, false}, 1, 0x1A},
    {"drawer open", {false, false, false, true}, 1, 0x16},
    {"off line and drawer open", {true, false, false, true}, 1, 0x1E},
    {"paper end stops printing", {false, true, false, false}, 2, 0x32},
    {"no off-line cause", {true, false, false, false}, 2, 0x12},
    {"paper fine", {}, 4, 0x12},
    {"paper near end", {false, false, true, false}, 4, 0x1E},
    {"paper end: both sensors see no paper", {false, true, false, false}, 4, 0x7E},
    {"both paper sensors", {false, true, true, false}, 4, 0x7E},
    {"paper end is not off line by itself", {false, true, false, false}, 1, 0x12},
};

TEST(DeviceStatus, RealTimeStatusBytes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const auto reply = RealTimeStatus(c.status, c.n);
        // ASSERT ends the test here on an empty reply, since the next line dereferences it.
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(*reply, c.expected);
        // The mask keeps the four bits that are the same in every reply: 0x7E & 0x93 is 0x12, as
        // is 0x32 & 0x93.
        EXPECT_EQ(*reply & 0x93, 0x12) << "form 0xx1xx10";
    }
}

TEST(DeviceStatus, UnknownQueriesGetNoAnswer) {
    // 0 and 5 lie just outside the numbers 1 to 4.
    EXPECT_FALSE(RealTimeStatus({}, 0).has_value());
    EXPECT_FALSE(RealTimeStatus({}, 5).has_value());
}

} // namespace
} // namespace vaskor::vp
