// SPDX-License-Identifier: MIT
// The NF-e's date-times: read with their offsets, and shown at another offset.
#include "framework/fiscal/nfce/DateTime.h"
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"

#include <gtest/gtest.h>

namespace vaskor::nfce {
namespace {

// ParseDateTime answers with an optional, so a refused text must give nullopt and not a date with
// some fields filled. One equality check on the optional covers both outcomes.
TEST(DateTime, ReadsTheSchemasFormOnly) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // The accepted rows sit on the edges of the offset range, -11 and +12, and on 29 February of a
    // leap year; that day in 2026 is refused. In "+026" the year has its four characters, but one
    // is a sign, which a plain number conversion could take for 26.
    const Case cases[] = {
        {"2026-11-14T09:30:15-03:00", DateTime{2026, 11, 14, 9, 30, 15, -3}},
        {"2028-02-29T23:59:59-05:00", DateTime{2028, 2, 29, 23, 59, 59, -5}},
        {"2026-01-01T00:00:00+12:00", DateTime{2026, 1, 1, 0, 0, 0, 12}},
        {"2026-01-01T00:00:00-11:00", DateTime{2026, 1, 1, 0, 0, 0, -11}},
        // Whole hours from -11 to +12 only, on days and at times that exist.
        {"2026-11-14T09:30:15-03:30", std::nullopt},
        {"2026-11-14T09:30:15-12:00", std::nullopt},
        {"2026-11-14T09:30:15+13:00", std::nullopt},
        {"2026-11-14T09:30:15Z", std::nullopt},
        {"2026-11-14T09:30:15", std::nullopt},
        {"2026-11-14T09:30:15.000-03:00", std::nullopt},
        {"2026-11-14 09:30:15-03:00", std::nullopt},
        {"2026-02-29T09:30:15-03:00", std::nullopt},
        {"2026-04-31T09:30:15-03:00", std::nullopt},
        {"2026-13-01T09:30:15-03:00", std::nullopt},
        {"2026-11-14T24:00:00-03:00", std::nullopt},
        {"2026-11-14T09:60:00-03:00", std::nullopt},
        {"2026-11-14T09:30:60-03:00", std::nullopt},
        {"+026-11-14T09:30:15-03:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDateTime(c.text), c.expected) << c.text;
    }
}

TEST(DateTime, ShowsAnInstantAtAnotherOffset) {
    struct Case {
        DateTime moment;
        int offsetHours;
        DateTime expected;
    };
    // The instant stays the same while date and hour move: 00:59:05 at -3 is 03:59:05 UTC, so at
    // -4 it is 23:59:05 of the day before. The two rows from 1 March land on 29 February in 2028
    // and on 28 February in 2026.
    const Case cases[] = {
        {{2026, 11, 14, 9, 30, 17, -3}, -3, {2026, 11, 14, 9, 30, 17, -3}},
        {{2026, 11, 15, 0, 59, 5, -3}, -4, {2026, 11, 14, 23, 59, 5, -4}},
        {{2026, 12, 31, 22, 10, 0, -5}, -2, {2027, 1, 1, 1, 10, 0, -2}},
        {{2028, 3, 1, 0, 30, 0, -2}, -5, {2028, 2, 29, 21, 30, 0, -5}},
        {{2026, 3, 1, 0, 30, 0, -2}, -5, {2026, 2, 28, 21, 30, 0, -5}},
        {{2026, 1, 1, 0, 0, 0, 12}, -11, {2025, 12, 31, 1, 0, 0, -11}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AtOffset(c.moment, c.offsetHours), c.expected) << "to " << c.offsetHours;
    }
    // The shown form is day first, zero-padded, and drops the offset, so a moment has to be moved
    // to the wanted offset before it is formatted.
    EXPECT_EQ(FormatDateTime({2026, 1, 2, 3, 4, 5, -3}), "02/01/2026 03:04:05");
}

} // namespace
} // namespace vaskor::nfce
