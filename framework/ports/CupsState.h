// SPDX-License-Identifier: MIT
#pragma once
// What a CUPS queue says of its printer, and how the status queries read it. A queue
// carries no answers back from the printer, so a query is answered from the queue's IPP
// state:
//   on line:   off line when the queue is stopped (cupsdisable), refuses jobs (cupsreject)
//              or reports offline;
//   paper end: when it reports media-empty;
//   near end:  when it reports media-low;
//   drawer:    cannot be known (a failure that says why).

#include "framework/base/Result.h"
#include "framework/printer/PrinterStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vaskor {

struct QueueState {
    bool stopped = false;             // printer-state is stopped
    bool acceptingJobs = true;        // printer-is-accepting-jobs
    std::vector<std::string> reasons; // printer-state-reasons, with or without a severity
                                      // ("media-empty", "media-empty-error")
    std::string message;              // printer-state-message: why it stopped, when given
};

// Whether the query's second state holds (off line, paper end, near end).
Result<bool> StatusFromQueue(StatusQuery query, const QueueState& state);

} // namespace vaskor
