// SPDX-License-Identifier: MIT
#pragma once
// What the tests of the shared library's entry points share besides the stand-in printers:
// the settings file the library reads, and the reply each call leaves.

#include "tests/framework/printers/StandInPrinters.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vaskor::test {

// VASKOR.INI beside the test executable, where the library looks first. Removed at the end.
class IniBesideExecutable {
  public:
    IniBesideExecutable();
    ~IniBesideExecutable();
    void Write(const std::string& content) const;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The reply text of this thread's last call.
std::string LastReply();

// What an entry point returned and the reply it left, read in the thread that called it,
// for calls made on another thread (each thread has a reply of its own).
struct CallAnswer {
    int32_t result = 0;
    std::string reply;
};
CallAnswer CallAndReply(const std::function<int32_t()>& call);

} // namespace vaskor::test
