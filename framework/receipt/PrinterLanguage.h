// SPDX-License-Identifier: MIT
#pragma once
// What a printer language does for the library: turns a whole job into the printer's bytes,
// and asks the printer how it is on a port that carries its answers. Each language lives in
// a folder of its own (ESC/POS in escpos/); the printer profile names the one its printer
// speaks.

#include "framework/base/Result.h"
#include "framework/ports/Transport.h"
#include "framework/printer/PrinterStatus.h"
#include "framework/receipt/Layout.h"

#include <chrono>
#include <string>

namespace vaskor::receipt {

class PrinterLanguage {
  public:
    virtual ~PrinterLanguage() = default;

    // Every layout of the job in order, each as its framing says. The layouts fit their paper
    // (CheckWidth); what the printer lacks (a QR Code it cannot draw) is made of what it has.
    virtual std::string Encode(const Job& job) const = 0;

    // Whether the query's second state holds (off line, paper end, near end, the drawer
    // sensor set), asked of the printer on a port that carries its answers.
    virtual Result<bool> AskStatus(Transport& port, StatusQuery query,
                                   std::chrono::milliseconds timeout) const = 0;

    // Dots of paper down the page that one row of a Picture's raster covers, so that
    // pictures are made in proportion.
    virtual int DotsPerPictureRow() const = 0;

    // What brings a printer that a job left in the middle of a command back to a known
    // state, whatever that command was, before the next job.
    virtual std::string Resynchronisation() const = 0;
};

} // namespace vaskor::receipt
