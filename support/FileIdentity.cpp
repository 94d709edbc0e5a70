// SPDX-License-Identifier: MIT
#include "support/FileIdentity.h"

#include <chrono>
#include <ctime>

namespace vaskor {

namespace {

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
    // The change time is compared too because a program can set the modification time back after a
    // rewrite, while the system moves the change time itself.
    return device == other.device && inode == other.inode && size == other.size &&
           sinceEpoch(modified) == sinceEpoch(other.modified) &&
           sinceEpoch(changed) == sinceEpoch(other.changed);
}

FileIdentity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file yields its target's identity.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return IdentityOf(info);
}

// Whole seconds mean a file system that keeps no finer times.
bool ChangedLongAgo(const FileIdentity& identity) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::chrono::nanoseconds tick =
        identity.changed.tv_nsec == 0 ? std::chrono::seconds(2) : std::chrono::milliseconds(20);
    // A change time ahead of the clock gives a negative difference, so the file counts as just
    // changed.
    return sinceEpoch(now) - sinceEpoch(identity.changed) > tick;
}

} // namespace vaskor
