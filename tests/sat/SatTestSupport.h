#pragma once
// Files for the SAT tests: the fixtures beside this file, the shared real samples, and
// a private temporary folder per test.

#include "SatDocument.h"

#include <filesystem>
#include <string>

namespace sat_test {

std::filesystem::path Fixture(const std::string& name);
std::filesystem::path Golden(const std::string& name);
// The shared real samples, or an empty path when that folder is absent.
std::filesystem::path SamplesFolder();

// The document read from a file, failing the test when it is refused.
vaskor::sat::SatDocument ReadDocument(const std::filesystem::path& path);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);

// Replaces the first occurrence, failing the test when it is not there.
std::string Replace(std::string text, const std::string& from, const std::string& to);

class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

} // namespace sat_test
