// SPDX-License-Identifier: MIT
#include "Deadline.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>

namespace vaskor {

namespace {

// Waits with poll against a fixed point in time, so a wait cut short by a signal resumes with only
// what is left. Rounding up keeps a remaining 0.3 ms from becoming a busy loop of zero waits; a
// past deadline gives 0, a single look.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT32_MAX));
}

} // namespace

Wait WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0) {
            // poll reports errors and hang-ups unasked, so with events 0 a wake-up means HungUp.
            return (entry.revents & events) != 0 ? Wait::Ready : Wait::HungUp;
        }
        if (ready == 0) {
            return Wait::TimedOut;
        }
        if (errno != EINTR) {
            return Wait::HungUp;
        }
    }
}

} // namespace vaskor
