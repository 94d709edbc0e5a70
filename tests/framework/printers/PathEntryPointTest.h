// SPDX-License-Identifier: MIT
#pragma once
// Tests of the entry points that print a file given by its path (the fiscal receipts): each
// call runs on a fresh capture of the printer, and what it sent is checked.

#include "tests/common/TestFiles.h"
#include "tests/framework/printers/CapturedPrinter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace vaskor::test {

using PathEntryPoint = int32_t (*)(const char*);

class PathEntryPointTest : public testing::Test {
  protected:
    // printer: the [Impressora] keys.
    void configurePrinter(const std::string& printer) { printer_.Configure(printer); }

    // Runs one entry point on a fresh capture and returns what it sent.
    std::string print(PathEntryPoint function, const std::filesystem::path& path,
                      int32_t expected) {
        const CapturedCall call = printer_.Call([&] { return function(path.c_str()); });
        EXPECT_EQ(call.result, expected) << path << ": " << call.reply;
        return call.sent;
    }

    static std::string reply() { return LastReply(); }

    TemporaryFolder folder_;
    CapturedPrinter printer_;
};

} // namespace vaskor::test
