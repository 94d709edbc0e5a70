// SPDX-License-Identifier: MIT
#pragma once
// A printer in memory: the port opened to it records what each job writes and plays what its
// owner scripts (status answers, noise, a flood, a port that cannot be opened, a write that
// fails). Tests print to it; a program can use it to see a job's bytes without a printer.

#include "framework/ports/Transport.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vaskor {

class MemoryPrinter {
  public:
    // Bytes the printer sends after each status request: noise, then its answer.
    std::string answer;
    // Before the answer, the line streams bytes that are not one for this long.
    std::chrono::milliseconds flood{0};
    std::optional<Failure> openFailure;
    std::optional<Failure> writeFailure;

    PortOpener Opener();
    std::string Written() const; // every byte of every call
    void ClearWritten();
    int Opens() const { return opens_; }
    // The printer was switched off and on: a port opened before fails at its first byte
    // with nothing written, as a kept serial line or connection would.
    void Restart() { ++restarts_; }

  private:
    class Port;

    std::vector<std::string> writes_;
    int opens_ = 0;
    int restarts_ = 0;
};

} // namespace vaskor
