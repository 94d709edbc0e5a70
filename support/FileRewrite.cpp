// SPDX-License-Identifier: MIT
#include "support/FileRewrite.h"

#include "support/FileLock.h"
#include "support/UniqueFd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using vaskor::UniqueFd;

namespace {

// The kernel gives up on a chain of links after as many.
constexpr int kMostLinksFollowed = 40;

// Where a chain of symbolic links ends; the path itself when it is no link. A link whose
// target is missing still names where the file goes.
std::optional<fs::path> followLinks(fs::path path) {
    for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return path;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = path.parent_path() / target;
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> readAll(const fs::path& path) {
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    std::string content;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return content;
        }
        content.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

// A failed close may report a failed write, so it counts.
bool closeAfter(UniqueFd& fd, bool succeeded) {
    return close(fd.Release()) == 0 && succeeded;
}

// Makes a completed rename survive a crash too; a folder that cannot be synced still
// holds the new file.
void syncFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        fsync(fd.Get());
    }
}

bool takesOwnerOf(int fd, const struct stat& old) {
    struct stat created {};
    if (fstat(fd, &created) != 0) {
        return false;
    }
    return (created.st_uid == old.st_uid && created.st_gid == old.st_gid) ||
           fchown(fd, old.st_uid, old.st_gid) == 0;
}

enum class Attempt { Done, Failed, NotHere };

// The owner is set before the mode: a change of owner clears the set-user-ID bits.
Attempt replaceByRename(const fs::path& path, std::string_view content, const struct stat* old) {
    std::string temporary = path.string() + ".XXXXXX";
    UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.Valid()) {
        return Attempt::NotHere;
    }
    if (old != nullptr && !takesOwnerOf(fd.Get(), *old)) {
        unlink(temporary.c_str());
        return Attempt::NotHere;
    }
    const mode_t mode = old != nullptr ? (old->st_mode & 07777) : 0644;
    const bool written = closeAfter(fd, fchmod(fd.Get(), mode) == 0 &&
                                            writeAll(fd.Get(), content) && fsync(fd.Get()) == 0);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return Attempt::Failed;
    }
    syncFolder(path);
    return Attempt::Done;
}

// Room is taken first, so that a full disk refuses the save before the old content is
// touched.
bool rewriteInPlace(const fs::path& path, std::string_view content) {
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return false;
    }
    const auto size = static_cast<off_t>(content.size());
    const bool room = content.empty() || posix_fallocate(fd.Get(), 0, size) == 0;
    return closeAfter(fd, room && writeAll(fd.Get(), content) && ftruncate(fd.Get(), size) == 0 &&
                              fsync(fd.Get()) == 0);
}

// NAME~ with the old content, on disk before the file is touched, readable by whoever
// could read the file.
bool keepBackup(const fs::path& backup, std::string_view content, const struct stat& old) {
    UniqueFd fd(open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                     old.st_mode & 0777));
    if (!fd.Valid()) {
        return false;
    }
    if (!closeAfter(fd, writeAll(fd.Get(), content) && fsync(fd.Get()) == 0)) {
        unlink(backup.c_str());
        return false;
    }
    syncFolder(backup);
    return true;
}

// Renaming a new copy over a file with several names would give the new content to this
// name alone; the other names would keep the old file. So such a file is rewritten where
// it is, and since a crash in the middle would leave it torn, a copy of its old content
// waits beside it until the new content is on disk (and stays when a failed write may
// have torn it). Where the folder refuses the copy, the file is rewritten all the same,
// as a file in /etc is.
bool rewriteSharedFile(const fs::path& path, std::string_view content, const struct stat& old) {
    const std::optional<std::string> before = readAll(path);
    if (!before) {
        return false;
    }
    const fs::path backup = path.string() + "~";
    const bool backedUp = keepBackup(backup, *before, old);
    const bool written = rewriteInPlace(path, content);
    if (backedUp && (written || readAll(path) == before)) {
        unlink(backup.c_str());
    }
    return written;
}

using Clock = std::chrono::steady_clock;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Hold { Taken, Again, Failed };

// The lock of the file at target, when it is still the file there once locked; a save by
// rename may have put another in its place meanwhile, which is then locked instead.
Hold holdFile(const fs::path& target, UniqueFd& fd, Clock::time_point deadline) {
    fd = UniqueFd(open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        return errno == ENOENT ? Hold::Again : Hold::Failed; // removed meanwhile
    }
    struct stat locked {
    }, now{};
    if (!vaskor::LockExclusivelyBy(fd.Get(), deadline) || fstat(fd.Get(), &locked) != 0) {
        return Hold::Failed;
    }
    return stat(target.c_str(), &now) == 0 && sameFile(locked, now) ? Hold::Taken : Hold::Again;
}

// While there is no file, whoever creates it holds its folder, and finds it still missing.
Hold holdFolder(const fs::path& target, UniqueFd& fd, Clock::time_point deadline) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fd = UniqueFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid() || !vaskor::LockExclusivelyBy(fd.Get(), deadline)) {
        return Hold::Failed;
    }
    struct stat file {};
    return stat(target.c_str(), &file) != 0 && errno == ENOENT ? Hold::Taken : Hold::Again;
}

} // namespace

std::optional<RewriteLock> RewriteLock::Take(const std::string& path) {
    const Clock::time_point deadline = Clock::now() + kMostWait;
    while (Clock::now() < deadline) {
        const std::optional<fs::path> target = followLinks(path);
        if (!target) {
            return std::nullopt;
        }
        struct stat file {};
        UniqueFd fd;
        const Hold hold = stat(target->c_str(), &file) == 0 ? holdFile(*target, fd, deadline)
                                                            : holdFolder(*target, fd, deadline);
        if (hold == Hold::Taken) {
            return RewriteLock(std::move(fd));
        }
        if (hold == Hold::Failed) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool RewriteFile(const std::string& path, std::string_view content) {
    const std::optional<fs::path> target = followLinks(path);
    if (!target) {
        return false;
    }
    struct stat old {};
    const bool exists = stat(target->c_str(), &old) == 0;
    if (exists && faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    if (exists && S_ISREG(old.st_mode) && old.st_nlink > 1) {
        return rewriteSharedFile(*target, content, old);
    }
    switch (replaceByRename(*target, content, exists ? &old : nullptr)) {
    case Attempt::Done:
        return true;
    case Attempt::Failed:
        return false;
    case Attempt::NotHere:
        break;
    }
    return exists && S_ISREG(old.st_mode) && rewriteInPlace(*target, content);
}
