// SPDX-License-Identifier: MIT
#pragma once
// The service put together and run: the queue opened (jobs that were being sent when it last
// stopped marked interrupted), the printers' workers, the listening sockets, the ready line
// (and systemd told), until SIGTERM; SIGHUP reads the settings again.

#include "tools/service/Options.h"

#include <iosfwd>

namespace vaskor::service {

// Exit status: 0 stopped by a signal, 1 could not start.
int RunService(const Options& options, std::ostream& out, std::ostream& err);

} // namespace vaskor::service
