// SPDX-License-Identifier: MIT
#pragma once
// The kinds of port, each opened by a small part of its own: descriptor transports that
// differ in their traits, and CUPS queues, which take whole jobs through libcups.

#include "FdTransport.h"
#include "Transport.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace vaskor {

// A device path: a terminal (serial line or pseudo-terminal) set to raw mode with the
// [Serial] settings, or any other character device (a USB printer) used as it is. Either
// is locked for the length of the call: a port another program holds gives a failure.
OpenedPort OpenDevicePort(const PortTarget& target, const LibrarySettings& settings);

// tcp://HOST:PORT, a network printer's raw port.
OpenedPort OpenTcpPort(const PortTarget& target, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds writeTimeout);

// arquivo:PATH: a file the bytes are appended to (created when missing), or a FIFO that
// another program reads. Held for the length of the call: a sender that comes meanwhile
// waits its turn, for at most writeTimeout.
OpenedPort OpenFilePort(const std::string& path, std::chrono::milliseconds writeTimeout);

// cups:QUEUE or cups://HOST:PORT/QUEUE: each write one raw job on a CUPS queue, status
// from the queue's state.
OpenedPort OpenCupsPort(const PortTarget& target, std::chrono::milliseconds connectTimeout,
                        std::chrono::milliseconds writeTimeout);

// How a character device that is not a terminal behaves: a USB printer.
FdPortTraits UsbPrinterTraits();

// What to do about a device the user may not open: join the group that owns it.
std::string PermissionAdvice(const std::string& path);

} // namespace vaskor
