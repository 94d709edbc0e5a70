// SPDX-License-Identifier: MIT
#include "framework/ports/SocketWatchdog.h"

#include <sys/socket.h>

namespace vaskor {

SocketWatchdog::SocketWatchdog(int fd, Clock::time_point deadline)
    : thread_(&SocketWatchdog::watch, this, fd, deadline) {}

SocketWatchdog::~SocketWatchdog() {
    {
        std::lock_guard lock(mutex_);
        letGo_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SocketWatchdog::watch(int fd, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_until(lock, deadline, [this] { return letGo_; })) {
        fired_ = true;
        shutdown(fd, SHUT_RDWR); // the descriptor stays open: its owner still closes it
    }
}

} // namespace vaskor
