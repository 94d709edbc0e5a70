// SPDX-License-Identifier: MIT
#pragma once
// Files for the tests: a private temporary folder per test, whole files read and written at
// once, and text in UTF-16.

#include <filesystem>
#include <string>
#include <string_view>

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

// Text as a Windows program that saves "Unicode" writes it: UTF-16 in either byte order,
// after its byte order mark unless asked otherwise.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian = false, bool byteOrderMark = true);

} // namespace vaskor::test
