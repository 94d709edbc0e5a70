// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace vaskor::test {

// Gives tests a folder and whole-file access; a failure throws, except in the destructor, which
// ignores it.
TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the six X in place, so the pattern is a writable string and holds the real
    // path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder in " + pattern);
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Without the owner's rights the folder could not be listed and emptied. The error_code forms
    // keep the destructor from throwing.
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

} // namespace vaskor::test
