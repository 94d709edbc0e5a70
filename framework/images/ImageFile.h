// SPDX-License-Identifier: MIT
#pragma once
// A picture's file, opened once: its identity is taken from the open file, so what is read
// is what the identity describes, and a file that is not a readable regular file is turned
// down before anything is read.

#include "framework/base/Result.h"
#include "support/FileIdentity.h"
#include "support/UniqueFd.h"

#include <string>

namespace vaskor::images {

class ImageFile {
  public:
    // Larger files are no logo nor receipt photograph.
    static constexpr off_t kMostBytes = 64 << 20;

    static Result<ImageFile> Open(const std::string& path);

    const FileIdentity& Identity() const { return identity_; }
    // The file's name without its folders, for replies.
    const std::string& Name() const { return name_; }
    // The whole file; refused when it cannot be read or is larger than kMostBytes.
    Result<std::string> ReadAll() const;

  private:
    ImageFile(UniqueFd fd, FileIdentity identity, std::string name);

    UniqueFd fd_;
    FileIdentity identity_;
    std::string name_;
};

} // namespace vaskor::images
