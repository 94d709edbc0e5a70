// SPDX-License-Identifier: MIT
#include "tests/common/TestFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace vaskor::test {

// Gives tests files on disk and the expected bytes of UTF-16 text. The folder object owns its
// directory from constructor to destructor. The read and write functions take any path and turn a
// failed stream into an exception.
TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder in " + pattern);
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Entries cannot be deleted without the owner's rights on the folder. The error codes keep the
    // destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool byteOrderMark) {
    std::string bytes;
    // The mark is added as a unit, so it follows the text's byte order: FF FE little-endian, FE FF
    // big-endian.
    const std::u16string units =
        byteOrderMark ? u"\uFEFF" + std::u16string(text) : std::u16string(text);
    for (const char16_t unit : units) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace vaskor::test
