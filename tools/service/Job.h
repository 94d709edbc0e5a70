// SPDX-License-Identifier: MIT
#pragma once
// A job as the queue keeps it.

#include "tools/service/PrinterGateway.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor::service {

enum class JobState { Queued, Printing, Waiting, Printed, Failed, Expired, Canceled, Interrupted };

std::string_view StateName(JobState state);
std::optional<JobState> StateNamed(std::string_view name);

struct Job {
    std::string id;
    std::string printer;
    JobContent content;
    int copies = 1;
    int copiesDone = 0;
    std::optional<int64_t> tokenId; // whose it is
    std::string origin;             // the page that asked, empty for a program
    JobState state = JobState::Queued;
    std::string detail;
    std::optional<std::string> printerStatus; // JSON, as read after the job
    int attempts = 0;
    bool interrupted = false; // the service stopped while sending it
    int64_t createdAt = 0;    // milliseconds since the epoch
    int64_t updatedAt = 0;
    std::optional<int64_t> expiresAt;
    std::optional<std::string> reprintOf;
    int64_t position = 0; // in its printer's queue, 1 for the next; 0 once done
};

// Milliseconds since the epoch, and as RFC 3339 in UTC.
int64_t NowMs();
std::string Rfc3339(int64_t ms);

} // namespace vaskor::service
