// SPDX-License-Identifier: MIT
#pragma once
// The kinds of port, each read and opened by a small part of its own (the rows of
// PortSchemes): descriptor transports that differ in their traits, and CUPS queues, which
// take whole jobs through libcups.

#include "framework/ports/FdTransport.h"
#include "framework/ports/PortTarget.h"
#include "framework/ports/Transport.h"

#include <string>
#include <string_view>

namespace vaskor {

// A device path: a terminal (serial line or pseudo-terminal) set to raw mode with the
// [Serial] settings, or any other character device (a USB printer) used as it is. Either
// is locked for the length of the call: a port another program holds gives a failure.
inline constexpr std::string_view kDeviceScheme = "dispositivo";
bool IsDeviceValue(std::string_view value);
Result<PortTarget> ParseDeviceValue(std::string_view value, const std::string& baseFolder);
OpenedPort OpenDevicePort(const PortTarget& target, const PortOptions& options);

// tcp://HOST[:PORT], a network printer's raw port (9100 when not given).
inline constexpr std::string_view kTcpScheme = "tcp";
bool IsTcpValue(std::string_view value);
Result<PortTarget> ParseTcpValue(std::string_view value, const std::string& baseFolder);
OpenedPort OpenTcpPort(const PortTarget& target, const PortOptions& options);

// arquivo:PATH: a file the bytes are appended to (created when missing), or a FIFO that
// another program reads. Held for the length of the call: a sender that comes meanwhile
// waits its turn, for at most the write timeout.
inline constexpr std::string_view kFileScheme = "arquivo";
bool IsFileValue(std::string_view value);
Result<PortTarget> ParseFileValue(std::string_view value, const std::string& baseFolder);
OpenedPort OpenFilePort(const PortTarget& target, const PortOptions& options);

// cups:QUEUE or cups://HOST[:PORT]/QUEUE: each write one raw job on a CUPS queue, status
// from the queue's state.
inline constexpr std::string_view kCupsScheme = "cups";
bool IsCupsValue(std::string_view value);
Result<PortTarget> ParseCupsValue(std::string_view value, const std::string& baseFolder);
OpenedPort OpenCupsPort(const PortTarget& target, const PortOptions& options);

// How a character device that is not a terminal behaves: a USB printer.
FdPortTraits UsbPrinterTraits();

// What to do about a device the user may not open: join the group that owns it.
std::string PermissionAdvice(const std::string& path);

} // namespace vaskor
