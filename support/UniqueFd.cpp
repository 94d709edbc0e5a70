// SPDX-License-Identifier: MIT
#include "support/UniqueFd.h"

#include <cstring>
#include <unistd.h>

namespace vaskor {

// Puts errno values into words, and moves a descriptor between owners so that one of them closes
// it.
std::string SystemReason(int error) {
    const char* text = strerrordesc_np(error);
    return text != nullptr ? text : "error " + std::to_string(error);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // old closes the previous descriptor at the end of this block.
        UniqueFd old(fd_);
        fd_ = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

int UniqueFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

} // namespace vaskor
