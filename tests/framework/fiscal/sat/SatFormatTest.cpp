// SPDX-License-Identifier: MIT
// The SAT's own formats: its serial number and the emission date and time.
#include "framework/fiscal/sat/SatFormat.h"

#include <gtest/gtest.h>

namespace vaskor::sat {
namespace {

TEST(SatFormat, SerialAndDateTime) {
    EXPECT_EQ(FormatSatSerial("900004019"), "900.004.019");
    EXPECT_EQ(FormatDateTime("20150806", "195048"), "06/08/2015 - 19:50:48");
}

} // namespace
} // namespace vaskor::sat
