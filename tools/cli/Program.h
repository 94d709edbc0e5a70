// SPDX-License-Identifier: MIT
#pragma once
// vaskor [--port PORT] [--ini FILE] COMMAND [ARGS]: the arguments to an exit status.

#include "tools/cli/Invocation.h"

#include <span>
#include <string>

namespace vaskor::cli {

int Run(std::span<const std::string> arguments, Streams streams);

} // namespace vaskor::cli
