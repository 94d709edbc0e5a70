/*
 * Finds the test data under folders fixed at compile time, moves whole files in and out of
 * strings, and gives a test a folder of its own that vanishes with the object. A refused document
 * or a missing replacement text is recorded as a test failure and a fallback value returned, so
 * the test runs on. File and folder trouble throws instead, which ends the test.
 */
#include "SatTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace sat_test {

vaskor::sat::SatDocument ReadDocument(const std::filesystem::path& path) {
    vaskor::Result<vaskor::sat::SatDocument> document = vaskor::sat::ReadSatDocument(path.string());
    if (!document) {
        // After the failure the caller gets an empty document, so later checks may fail as a
        // consequence.
        ADD_FAILURE() << path << ": " << document.Reason();
        return {};
    }
    return std::move(document).Value();
}

std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(SAT_TEST_DIR) / "fixtures" / name;
}

std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(SAT_TEST_DIR) / "golden" / name;
}

std::filesystem::path SamplesFolder() {
    const std::filesystem::path folder(SAT_SAMPLES_DIR);
    // Callers test for the empty path to skip the sample tests.
    return std::filesystem::is_directory(folder) ? folder : std::filesystem::path{};
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps every byte as stored, which printer captures need.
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

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t position = text.find(from);
    if (position == std::string::npos) {
        ADD_FAILURE() << "text to replace not found: " << from;
        return text;
    }
    return text.replace(position, from.size(), to);
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the six X in place, so it needs this writable string, which then holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "sat-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // A test may have taken rights away from the folder, and its entries could not then be
    // deleted. The error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace sat_test
