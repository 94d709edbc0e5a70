// SPDX-License-Identifier: MIT
#pragma once
// A serial line (or pseudo-terminal) taken for one call: raw mode with the settings' speed
// and flow control, the line kept for this program alone, and everything given back as it
// was found when the call ends.

#include "framework/ports/FdTransport.h"
#include "framework/ports/PortTarget.h"

namespace vaskor {

Result<FdPortTraits> TakeSerialLine(int fd, const SerialSettings& serial);

} // namespace vaskor
