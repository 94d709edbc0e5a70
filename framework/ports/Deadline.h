// SPDX-License-Identifier: MIT
#pragma once
// Waiting on a file descriptor, always with a deadline: the one wait every port uses.

#include <chrono>

namespace vaskor {

using Clock = std::chrono::steady_clock;

enum class Wait {
    Ready,    // the events came
    TimedOut, // the deadline passed first
    HungUp,   // the other end is gone or the descriptor failed: the events will never come
};

Wait WaitFor(int fd, short events, Clock::time_point deadline);

} // namespace vaskor
