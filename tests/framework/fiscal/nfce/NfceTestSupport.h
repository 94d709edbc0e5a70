// SPDX-License-Identifier: MIT
#pragma once
// The NFC-e examples of the repository, and editing them into other documents.

#include "framework/fiscal/nfce/NfceDocument.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace nfce_test {

using vaskor::test::ReadFile;
using vaskor::test::TemporaryFolder;
using vaskor::test::WriteFile;

// examples/nfce/NAME, and the names of every example in a folder of it ("" or "bad").
std::filesystem::path Example(const std::string& name);
std::vector<std::string> ExampleNames(const std::string& folder = "");
// golden/NAME beside this file: the DANFE text views the layout tests compare with.
std::filesystem::path Golden(const std::string& name);

// The document read from a file or text, failing the test when it is refused.
vaskor::nfce::NfceDocument ReadDocument(const std::filesystem::path& path);
vaskor::nfce::NfceDocument ParseDocument(const std::string& xml);

// Every occurrence replaced (a key is repeated in Id, chNFe and the QR Code), failing the
// test when there is none.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

} // namespace nfce_test

namespace vaskor::nfce {
// "2026-11-14T09:30:15-03:00" in test failures.
void PrintTo(const DateTime& moment, std::ostream* out);
} // namespace vaskor::nfce
