// SPDX-License-Identifier: MIT
#pragma once
// What tells one state of a file from another without reading it: kept beside what was
// read from the file, it says whether the file must be read again.

#include <optional>
#include <string>
#include <sys/stat.h>

namespace vaskor {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const;
};

FileIdentity IdentityOf(const struct stat& info);
// A regular file's identity; nothing for anything else (missing, a folder, a device).
std::optional<FileIdentity> IdentityOfFile(const std::string& path);

// File times come from a clock that moves in ticks, so a rewrite of the same size in the
// tick in which the file was read would leave its identity as it was. A file last changed
// well before it was read is safe to keep; one changed just before must be read again at
// the next use, until it is old enough.
bool ChangedLongAgo(const FileIdentity& identity);

} // namespace vaskor
