// SPDX-License-Identifier: MIT
#pragma once
// Owning a file descriptor, and saying why a system call failed.

#include <string>

namespace vaskor {

// The system's reason for an errno value, in English whatever the locale.
std::string SystemReason(int error);

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();

  private:
    int fd_ = -1;
};

} // namespace vaskor
