// SPDX-License-Identifier: MIT
#pragma once
// Shuts a socket down at a deadline, unless it is let go first: a library that waits inside
// its own calls for longer than the caller's deadline (libcups waits a fixed second for a
// server's go-ahead) then fails at once instead of at its own pace.

#include "framework/ports/Deadline.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vaskor {

class SocketWatchdog {
  public:
    SocketWatchdog(int fd, Clock::time_point deadline);
    ~SocketWatchdog(); // lets go, and waits for the watch to end
    SocketWatchdog(const SocketWatchdog&) = delete;
    SocketWatchdog& operator=(const SocketWatchdog&) = delete;

    bool Fired() const { return fired_; }

  private:
    void watch(int fd, Clock::time_point deadline);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool letGo_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace vaskor
