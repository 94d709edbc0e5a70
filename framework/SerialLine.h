#pragma once
// Raw-mode set-up of a serial line, so that every byte value passes unchanged.

#include "LibrarySettings.h"

#include <string>

namespace vaskor {

// Raw mode, 8N1, the speed and flow control of the settings, reads that never block
// (the transport waits with poll deadlines). Empty on success, else the system's reason.
std::string ConfigureSerialLine(int fd, const SerialSettings& serial);

} // namespace vaskor
