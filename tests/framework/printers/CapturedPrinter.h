// SPDX-License-Identifier: MIT
#pragma once
// A printer that is a file: COM1 of the VASKOR.INI beside the test executable is an
// "arquivo:" capture of its own, so a test sees every byte an entry point sent, or that it
// sent none.

#include "tests/common/TestFiles.h"
#include "tests/framework/printers/TestPrinters.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vaskor::test {

struct CapturedCall {
    int32_t result = 0;
    std::string sent; // empty when nothing reached the port
    std::string reply;
};

class CapturedPrinter {
  public:
    // printerKeys: the [Impressora] section's lines, such as "Colunas=32\n".
    void Configure(const std::string& printerKeys) const;
    // Runs the call on a fresh capture.
    CapturedCall Call(const std::function<int32_t()>& call) const;

  private:
    TemporaryFolder folder_;
    std::filesystem::path capture_ = folder_ / "impressora.bin";
    IniBesideExecutable ini_;
};

} // namespace vaskor::test
