// SPDX-License-Identifier: MIT
#pragma once
// An exclusive flock(2) of an open file, waited for no longer than a deadline: whoever
// holds it may never let go.

#include <chrono>

namespace vaskor {

// The lock of fd's open file, once whoever holds it lets go; false at the deadline or on a
// failure (errno says which). It goes when the descriptor is closed.
bool LockExclusivelyBy(int fd, std::chrono::steady_clock::time_point deadline);

} // namespace vaskor
