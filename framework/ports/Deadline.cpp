// SPDX-License-Identifier: MIT
#include "framework/ports/Deadline.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>

namespace vaskor {

namespace {

// To the microsecond: a wait for a line's last bytes may be a fraction of a millisecond.
timespec timeUntil(Clock::time_point deadline) {
    const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
    return {static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

} // namespace

Wait WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const timespec left = timeUntil(deadline);
        const int ready = ppoll(&entry, 1, &left, nullptr);
        if (ready > 0) {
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
