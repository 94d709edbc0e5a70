// SPDX-License-Identifier: MIT
#pragma once
// Saving a small file whole where it was found, as a settings file is saved.

#include "support/UniqueFd.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Gives the file at path exactly this content; false when the system refuses.
// - A symbolic link is followed: its target gets the content and the link stays.
// - A file the user may not write is left alone, even where its folder would allow
//   replacing it.
// - Where the folder allows it, a complete temporary copy is renamed over the old file,
//   so that a crash never leaves it half-written; mode, owner and group are kept.
// - Where the folder refuses the temporary copy (as /etc does) or the rename would
//   change the file's owner or group, the file is written in place instead.
// - A file with several names (hard links) is written in place, so that every name sees
//   the new content. A copy of the old content waits beside it as NAME~ until the new
//   content is on disk: after a crash in the middle, NAME~ holds the settings as they
//   were. (Where the folder refuses NAME~, the file is written in place without it.)
bool RewriteFile(const std::string& path, std::string_view content);

// An exclusive hold on the file at path (through its links, as RewriteFile writes it) for a
// read, a change and RewriteFile, so that programs saving at the same time each keep what
// the others saved. It is a lock of the file itself, taken again when a save by rename
// replaced the file while this one waited, or, while there is no file yet, of its folder;
// so nothing is left beside the file, and both names of a file with two share it. Every
// saver takes it; readers need not, as a rename replaces the file at once.
class RewriteLock {
  public:
    // A save that waits longer gives up: someone holds the file and does not let go.
    static constexpr std::chrono::seconds kMostWait{10};

    // Nothing when the file or its folder cannot be opened, or the wait was too long.
    static std::optional<RewriteLock> Take(const std::string& path);

  private:
    explicit RewriteLock(vaskor::UniqueFd fd) : fd_(std::move(fd)) {}

    vaskor::UniqueFd fd_; // released, and the hold with it, when the lock goes
};
