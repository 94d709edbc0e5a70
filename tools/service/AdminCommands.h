// SPDX-License-Identifier: MIT
#pragma once
// The administrator's commands on the till: tokens for programs, the pages waiting to be
// paired, the origins that may print. They change the state folder's database, which a
// running service reads at every request.

#include "tools/service/Options.h"

#include <iosfwd>

namespace vaskor::service {

// The database of the state folder.
std::string DatabasePath(const std::string& stateFolder);

// Exit status: 0 done, 1 nothing of that name, 2 bad usage.
int RunAdminCommand(const Options& options, std::ostream& out, std::ostream& err);

} // namespace vaskor::service
