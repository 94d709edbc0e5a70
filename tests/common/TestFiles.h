// SPDX-License-Identifier: MIT
#pragma once
// Files for the tests: a private temporary folder per test, and whole files read and
// written at once.

#include <filesystem>
#include <string>

namespace vaskor::test {

// Made empty under the system's temporary folder, removed with all it holds (even when a
// test took its permissions away).
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Throw when the file cannot be read or written.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);

} // namespace vaskor::test
