// SPDX-License-Identifier: MIT
#pragma once

namespace vaskor::vp {

// Parses the command line, opens the front ends, announces them on standard output
// and runs until quit, SIGTERM or SIGINT; the paper still in the printer is saved then.
int RunVirtualPrinter(int argc, char** argv);

} // namespace vaskor::vp
