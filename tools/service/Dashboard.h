// SPDX-License-Identifier: MIT
#pragma once
// vaskor-service dashboard: the address of the operator's page, carrying an administrator's
// token in its fragment (which a browser never sends), opened in the desktop's browser when
// there is one.

#include "tools/service/Database.h"
#include "tools/service/Options.h"

#include <iosfwd>
#include <string>

namespace vaskor::service {

// The name of the operator's page's token; each new address replaces the one before.
inline constexpr const char* kDashboardTokenName = "painel do operador";

int OpenDashboard(const Options& options, Database& database, std::ostream& out, std::ostream& err);

} // namespace vaskor::service
