// SPDX-License-Identifier: MIT
#include "support/FileLock.h"

#include <cerrno>
#include <sys/file.h>
#include <thread>

namespace vaskor {

// flock has no timeout of its own: it is tried again every few milliseconds.
bool LockExclusivelyBy(int fd, std::chrono::steady_clock::time_point deadline) {
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace vaskor
