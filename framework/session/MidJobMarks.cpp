// SPDX-License-Identifier: MIT
#include "framework/session/MidJobMarks.h"

#include "framework/ports/Ports.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor {

namespace {

namespace fs = std::filesystem;

// A printer by where its bytes go: a device by its own path, whatever link named it, and
// its node.
std::string keyOf(const PortTarget& port) {
    std::error_code error;
    // Links are resolved, so two names for one device give one key. The error code overload
    // reports a failure without throwing.
    const std::string where =
        port.path.empty() ? port.host : fs::weakly_canonical(port.path, error).string();
    std::string key = std::string(port.scheme) + " " + where + " " + std::to_string(port.tcpPort);
    struct stat node {};
    // A device plugged in again usually gets a new node, with another inode or change time, so a
    // mark from before no longer matches. If stat fails, the key is made without these parts.
    if (port.scheme == kDeviceScheme && ::stat(port.path.c_str(), &node) == 0) {
        key += " " + std::to_string(node.st_rdev) + " " + std::to_string(node.st_ino) + " " +
               std::to_string(node.st_ctim.tv_sec) + "." + std::to_string(node.st_ctim.tv_nsec);
    }
    return key;
}

// FNV-1a: a file name for the key, which may hold any byte.
std::string nameOf(const std::string& key) {
    uint64_t hash = 14695981039346656037ULL;
    // Bytes are taken as unsigned, since a negative char would be sign-extended and alter the
    // upper bits of the hash. Overflow wraps, as the algorithm expects.
    for (const unsigned char c : key) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    // Always sixteen digits, leading zeros kept.
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += kHex[(hash >> shift) & 0xF];
    }
    return name;
}

std::string defaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        return (fs::path(runtime) / "vaskor").string();
    }
    std::error_code error;
    // The user number keeps users apart in the shared temporary folder.
    return (fs::temp_directory_path(error) / ("vaskor-" + std::to_string(getuid()))).string();
}

// Only a folder of this user's that nobody else may write is trusted with marks.
bool ownFolder(const std::string& folder) {
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // The result of mkdir is not needed, as the folder usually exists already; this test decides.
    // lstat does not follow a link, so a link to a folder is refused, and so is mode 0755, because
    // 0755 & 0077 is not zero.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 0077) == 0;
}

} // namespace

// Static, so all instances in the process share the marks, whatever their folder; every public
// call holds the mutex throughout.
std::mutex MidJobMarks::mutex_;
std::set<std::string> MidJobMarks::marked_;

MidJobMarks::MidJobMarks() : MidJobMarks(defaultFolder()) {}

MidJobMarks::MidJobMarks(std::string folder) : folder_(std::move(folder)) {}

std::string MidJobMarks::fileOf(const PortTarget& port, const std::string& key) const {
    // An empty name means the mark lives in memory only: for ports that are not devices, or when
    // the folder is refused.
    if (port.scheme != kDeviceScheme || !ownFolder(folder_)) {
        return {};
    }
    return (fs::path(folder_) / nameOf(key)).string();
}

void MidJobMarks::Mark(const PortTarget& port) {
    std::lock_guard lock(mutex_);
    const std::string key = keyOf(port);
    // Recorded in memory first, so this process remembers the mark even if the file cannot be
    // written.
    marked_.insert(key);
    if (const std::string file = fileOf(port, key); !file.empty()) {
        std::ofstream(file) << key << '\n';
    }
}

bool MidJobMarks::Marked(const PortTarget& port) {
    std::lock_guard lock(mutex_);
    const std::string key = keyOf(port);
    // Memory answers first; the file then covers a mark left by another process. Only its
    // existence counts, not its contents.
    if (marked_.contains(key)) {
        return true;
    }
    std::error_code error;
    const std::string file = fileOf(port, key);
    return !file.empty() && fs::exists(file, error);
}

void MidJobMarks::Clear(const PortTarget& port) {
    std::lock_guard lock(mutex_);
    const std::string key = keyOf(port);
    // Both places must be cleared, or Marked would still find the one left.
    marked_.erase(key);
    std::error_code error;
    if (const std::string file = fileOf(port, key); !file.empty()) {
        fs::remove(file, error);
    }
}

} // namespace vaskor
