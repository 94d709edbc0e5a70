// SPDX-License-Identifier: MIT
// How a CUPS queue's state answers the status queries.

#include "framework/ports/CupsState.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

// Each table row goes through here: StatusFromQueue answers a yes-or-no question about the queue,
// and StatusOf turns that into the number the test expects. EXPECT_TRUE records a failed query but
// does not stop, so the && below keeps Value() from being read on a failure and passes false
// instead.
int32_t statusOf(StatusQuery query, const QueueState& state) {
    const Result<bool> second = StatusFromQueue(query, state);
    EXPECT_TRUE(second) << second.Reason();
    return StatusOf(second && second.Value());
}

TEST(CupsState, QueueStateAnswersAsThePrinterWould) {
    struct Case {
        const char* name;
        QueueState state;
        StatusQuery query;
        int32_t expected;
    };
    // A reason counts with or without a severity suffix and anywhere in the list, but only as a
    // whole keyword: "media-empty-error" gives 2 for PaperEnd, "media-emptyish" gives 1. Each
    // query heeds its own reasons, so "media-empty" leaves both OnLine and PaperLow at 1.
    const std::vector<Case> cases = {
        {"idle", {}, StatusQuery::OnLine, 1},
        {"stopped", {true, true, {"paused"}, "tampa"}, StatusQuery::OnLine, 2},
        {"refusing jobs", {false, false, {}, ""}, StatusQuery::OnLine, 2},
        {"offline-report", {false, true, {"offline-report"}, ""}, StatusQuery::OnLine, 2},
        {"offline", {false, true, {"none", "offline"}, ""}, StatusQuery::OnLine, 2},
        {"media-empty on line", {false, true, {"media-empty-error"}, ""}, StatusQuery::OnLine, 1},
        {"paper present", {false, true, {"media-low-report"}, ""}, StatusQuery::PaperEnd, 1},
        {"media-empty", {false, true, {"media-empty"}, ""}, StatusQuery::PaperEnd, 2},
        {"media-empty-error", {false, true, {"media-empty-error"}, ""}, StatusQuery::PaperEnd, 2},
        {"a longer keyword", {false, true, {"media-emptyish"}, ""}, StatusQuery::PaperEnd, 1},
        {"paper OK", {false, true, {"media-empty"}, ""}, StatusQuery::PaperLow, 1},
        {"media-low-warning", {false, true, {"media-low-warning"}, ""}, StatusQuery::PaperLow, 2},
        {"media-low-report",
         {false, true, {"toner-low", "media-low-report"}, ""},
         StatusQuery::PaperLow,
         2},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(statusOf(c.query, c.state), c.expected) << c.name;
    }
}

TEST(CupsState, TheDrawerCannotBeKnownAndTheReplySaysWhy) {
    const Result<bool> byte = StatusFromQueue(StatusQuery::Drawer, QueueState{});
    // Must stop here on success, since the lines below read the error.
    ASSERT_FALSE(byte);
    EXPECT_EQ(byte.Error().cause, Cause::PortUnreachable);
    EXPECT_NE(byte.Reason().find("gaveta"), std::string::npos) << byte.Reason();
}

} // namespace
} // namespace vaskor
