// SPDX-License-Identifier: MIT
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace nfce_test {

// Locates the example and golden files under two folders fixed at compile time, and turns XML
// files or edited text into parsed documents. Both ways of parsing share one check, which turns a
// refusal into a non-fatal test failure and an empty document. The calling test therefore runs on
// after a refusal and may report further mismatches.
std::filesystem::path Example(const std::string& name) {
    return std::filesystem::path(VASKOR_EXAMPLES_DIR) / "nfce" / name;
}

std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(NFCE_TEST_DIR) / "golden" / name;
}

std::vector<std::string> ExampleNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Example(folder))) {
        if (entry.path().extension() == ".xml") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no specified order; sorting gives the same list on every machine.
    std::ranges::sort(names);
    return names;
}

namespace {

vaskor::nfce::NfceDocument accepted(vaskor::Result<vaskor::nfce::NfceDocument> document,
                                    const std::string& what) {
    if (!document) {
        ADD_FAILURE() << what << ": " << document.Reason();
        return {};
    }
    return std::move(document).Value();
}

} // namespace

vaskor::nfce::NfceDocument ReadDocument(const std::filesystem::path& path) {
    return accepted(vaskor::nfce::ReadNfceDocument(path.string()), path.string());
}

vaskor::nfce::NfceDocument ParseDocument(const std::string& xml) {
    return accepted(vaskor::nfce::ParseNfceDocument(xml), "edited document");
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    size_t position = text.find(from);
    if (position == std::string::npos) {
        ADD_FAILURE() << "text to replace not found: " << from;
    }
    // The search resumes after the inserted text, so a replacement may contain what it replaces:
    // "1" to "11" turns "1-1" into "11-11" and stops. The searched text must not be empty.
    while (position != std::string::npos) {
        text.replace(position, from.size(), to);
        position = text.find(from, position + to.size());
    }
    return text;
}

} // namespace nfce_test

void vaskor::nfce::PrintTo(const DateTime& moment, std::ostream* out) {
    char text[48];
    // The sign counts in the offset's width of three, so -3 prints as "-03" and 0 as "+00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%+03d:00", moment.year,
                  moment.month, moment.day, moment.hour, moment.minute, moment.second,
                  moment.offsetHours);
    *out << text;
}
