// SPDX-License-Identifier: MIT
#pragma once
// Files for the SAT tests: the fixtures beside this file and the example documents.

#include "framework/fiscal/sat/SatDocument.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <string>

namespace sat_test {

using vaskor::test::ReadFile;
using vaskor::test::TemporaryFolder;
using vaskor::test::WriteFile;

std::filesystem::path Fixture(const std::string& name);
std::filesystem::path Golden(const std::string& name);
// The example documents a user finds in examples/sat.
std::filesystem::path ExamplesFolder();

// The document read from a file, failing the test when it is refused.
vaskor::sat::SatDocument ReadDocument(const std::filesystem::path& path);

// Replaces the first occurrence, failing the test when it is not there.
std::string Replace(std::string text, const std::string& from, const std::string& to);

} // namespace sat_test
