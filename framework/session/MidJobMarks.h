// SPDX-License-Identifier: MIT
#pragma once
// Printers a job left in the middle of a command, by their port, so that the next job to that
// printer first brings it back to a known state: remembered in this program, and for a
// device (a serial line, a USB printer), whose printer outlives the program, in the user's
// runtime folder for the next program too (vaskor runs one command a process). A device is
// known there by its node as well, so that a new pseudo-terminal or a printer plugged in
// again under the same name is not taken for the old one.

#include "framework/ports/PortTarget.h"

#include <mutex>
#include <set>
#include <string>

namespace vaskor {

class MidJobMarks {
  public:
    // The folder of the marks: $XDG_RUNTIME_DIR/vaskor, else a folder of this user's own
    // under the system's temporary folder.
    MidJobMarks();
    explicit MidJobMarks(std::string folder);

    void Mark(const PortTarget& port);
    bool Marked(const PortTarget& port);
    void Clear(const PortTarget& port);

  private:
    std::string fileOf(const PortTarget& port, const std::string& key) const;

    std::string folder_;
    // Of the whole program: every session of it prints to the same printers.
    static std::mutex mutex_;
    static std::set<std::string> marked_;
};

} // namespace vaskor
