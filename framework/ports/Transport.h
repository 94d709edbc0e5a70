// SPDX-License-Identifier: MIT
#pragma once
// The one small interface the printer session talks through, whatever the port is, and
// the function that opens the port the settings name.

#include "Deadline.h"
#include "LibrarySettings.h"
#include "PrinterStatus.h"
#include "Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vaskor {

class Transport {
  public:
    virtual ~Transport() = default;

    // Sends every byte and waits until the port has passed them on towards the printer.
    // A port that takes nothing for the write timeout has stalled.
    virtual Result<> Write(std::string_view bytes) = 0;

    // The printer's answer to a real-time status query: a byte of the form 0xx1xx10. A port
    // that answers with anything else fails: it is no printer, or not at this speed.
    virtual Result<uint8_t> ReadStatus(StatusQuery query, std::chrono::milliseconds timeout) = 0;
};

// A port that carries bytes both ways: status is asked with DLE EOT, and answered by the
// first byte that comes back.
class ByteStream : public Transport {
  public:
    Result<uint8_t> ReadStatus(StatusQuery query, std::chrono::milliseconds timeout) override;

  protected:
    // Drops whatever arrived before now, so that an answer is not confused with it.
    virtual void DiscardInput() = 0;
    // The next byte; nothing when none came by the deadline.
    virtual Result<std::optional<uint8_t>> ReadByte(Clock::time_point deadline) = 0;

  private:
    Failure notAPrinter(char first, Clock::time_point deadline);
};

// What a port is opened for: a job may wait for a network printer as long as a stalled
// write may last, a status query no longer than its answer may take.
enum class PortUse { Printing, StatusQuery };

using OpenedPort = Result<std::unique_ptr<Transport>>;
using PortOpener = std::function<OpenedPort(const PortTarget&, const LibrarySettings&, PortUse)>;

// The real ports: serial lines, USB printer devices, network printers, files and FIFOs,
// and CUPS queues.
OpenedPort OpenPort(const PortTarget& target, const LibrarySettings& settings, PortUse use);

} // namespace vaskor
