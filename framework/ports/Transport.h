// SPDX-License-Identifier: MIT
#pragma once
// The one small interface the printer session talks through, whatever the port is, and
// the function that opens a port.

#include "framework/base/Result.h"
#include "framework/ports/Deadline.h"
#include "framework/ports/PortTarget.h"
#include "framework/printer/PrinterStatus.h"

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

    // Whether what the printer sends comes back through this port: only then can the
    // printer itself be asked how it is.
    virtual bool CarriesAnswers() const { return false; }
    // Drops whatever arrived before now, so that an answer is not confused with it.
    virtual void DiscardInput() {}
    // The next byte the printer sent; nothing when none came by the deadline.
    virtual Result<std::optional<uint8_t>> ReadByte(Clock::time_point deadline);

    // What the port itself knows of the printer without asking it (a CUPS queue's state):
    // whether the query's second state holds (off line, paper end, near end, drawer open),
    // or a failure that says why it cannot be known; nothing for a port that only carries
    // bytes.
    virtual std::optional<Result<bool>> KnownStatus(StatusQuery query,
                                                    std::chrono::milliseconds timeout);

    // For a port kept open from one call to the next (PortKeeper): whether it still reaches
    // the printer, or the other end hung up or closed meanwhile;
    virtual bool StillConnected() { return true; }
    // and the timeout each call gives its writes (a status query waits less than a job).
    virtual void UseWriteTimeout(std::chrono::milliseconds /*writeTimeout*/) {}
};

// A write that failed after part of the job had gone out may have left the printer in the
// middle of a command, which would take the next job's bytes as its data: such a failure
// says so, in its code and its reason.
Result<> LeftMidJob(Result<> written, bool begun);
bool LeftPrinterMidJob(const Failure& failure);

using OpenedPort = Result<std::unique_ptr<Transport>>;
using PortOpener = std::function<OpenedPort(const PortTarget&, const PortOptions&)>;

// The real ports: serial lines, USB printer devices, network printers, files and FIFOs,
// and CUPS queues, each opened by its kind (PortSchemes).
OpenedPort OpenPort(const PortTarget& target, const PortOptions& options);

} // namespace vaskor
