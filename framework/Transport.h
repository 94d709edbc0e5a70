#pragma once
// The one small interface the printer session talks through, whatever the port is:
// a serial line, a USB printer device, a TCP socket or a capture file.

#include "LibrarySettings.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vaskor {

using Clock = std::chrono::steady_clock;

struct IoResult {
    bool ok = true;
    std::string erro; // what went wrong and what to check, when not ok
};

struct ReadResult {
    enum class Kind { Byte, TimedOut, Closed, Failed };
    Kind kind = Kind::TimedOut;
    uint8_t byte = 0;
    std::string erro;
};

class Transport {
  public:
    virtual ~Transport() = default;

    // Sends every byte, resuming partial writes, and waits until the port has passed
    // them on. Gives up when the port makes no progress for the write timeout.
    virtual IoResult Write(std::string_view bytes) = 0;

    // Whether answers can come back at all (a capture file has none).
    virtual bool CanRead() const = 0;

    // Drops whatever arrived before now, so that an answer is not confused with it.
    virtual void DiscardInput() = 0;

    virtual ReadResult ReadByte(Clock::time_point deadline) = 0;
};

struct OpenedTransport {
    std::unique_ptr<Transport> transport; // null when the port could not be opened
    std::string erro;
};

// How long a network printer has to accept the connection: as long as a stalled write
// may last for a job, no longer than the answer may take for a status query.
enum class ConnectDeadline { WriteTimeout, ResponseTimeout };

// Opens the port, with the timeouts and line settings of the settings file.
OpenedTransport OpenTransport(const PortTarget& target, const LibrarySettings& settings,
                              ConnectDeadline connectDeadline);

// A device path: a terminal (serial line or pseudo-terminal) is set to raw mode with the
// [Serial] settings; any other character device (a USB printer) is used as it is.
OpenedTransport OpenDevicePort(const std::string& path, const LibrarySettings& settings);

OpenedTransport OpenTcpPort(const std::string& host, uint16_t port,
                            std::chrono::milliseconds connectTimeout,
                            std::chrono::milliseconds writeTimeout);

// Appends to the file, creating it when missing.
OpenedTransport OpenFilePort(const std::string& path);

} // namespace vaskor
