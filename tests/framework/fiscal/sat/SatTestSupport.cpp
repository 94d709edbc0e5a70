// SPDX-License-Identifier: MIT
#include "tests/framework/fiscal/sat/SatTestSupport.h"

#include <gtest/gtest.h>

namespace sat_test {

// Finds the SAT test files under folders fixed at compile time, reads documents and edits their
// text. A failed read or search is recorded with ADD_FAILURE, which fails the calling test but
// lets it run on with an empty document or unchanged text.
vaskor::sat::SatDocument ReadDocument(const std::filesystem::path& path) {
    vaskor::Result<vaskor::sat::SatDocument> document = vaskor::sat::ReadSatDocument(path.string());
    if (!document) {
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

std::filesystem::path ExamplesFolder() {
    return SAT_EXAMPLES_DIR;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t position = text.find(from);
    if (position == std::string::npos) {
        ADD_FAILURE() << "text to replace not found: " << from;
        return text;
    }
    // An empty from is found at position 0, so to is then inserted in front.
    return text.replace(position, from.size(), to);
}

} // namespace sat_test
