// SPDX-License-Identifier: MIT
#pragma once
// A job as a client asks for it, the body of POST /v1/printers/{name}/jobs, decoded and
// checked for its form: the kind, the fields the kind needs and of the right types, nothing
// unknown. Whether the printer can print the data is the gateway's to say.

#include "tools/service/PrinterGateway.h"
#include "tools/service/Problem.h"
#include "tools/service/Scopes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor::service {

struct JobRequest {
    JobContent content;
    int copies = 1;
    std::optional<int64_t> expiresInSeconds;
};

inline constexpr int kMostCopies = 10;
inline constexpr int64_t kLongestExpiry = 7 * 24 * 3600;

// 400 for a body that is no JSON, 422 for JSON that is no job.
Checked<JobRequest> DecodeJobRequest(std::string_view body);

// The kind as the API names it ("nfce"), and back.
std::string_view KindName(JobKind kind);
std::optional<JobKind> KindNamed(std::string_view name);

// What a token needs to queue a job of the kind.
Scope ScopeFor(JobKind kind);

// A receipt is printed again whole after the service stopped in its middle; a drawer pulse
// or a cut is never repeated.
bool PrintsAgainWhenInterrupted(JobKind kind);

// The options of a job that are not its data, as the queue keeps them, and back.
std::string OptionsJson(const JobContent& content);
void ReadOptionsJson(std::string_view text, JobContent& content);

} // namespace vaskor::service
