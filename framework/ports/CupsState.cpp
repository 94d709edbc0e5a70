// SPDX-License-Identifier: MIT
#include "framework/ports/CupsState.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vaskor {

namespace {

// The keyword matches alone or followed by exactly one known severity: "media-empty-error" leaves
// "-error" and matches "media-empty", while "media-empty-tray" leaves "-tray" and does not.
bool isReason(std::string_view reason, std::string_view keyword) {
    constexpr std::array<std::string_view, 3> kSeverities = {"-error", "-warning", "-report"};
    if (!reason.starts_with(keyword)) {
        return false;
    }
    const std::string_view severity = reason.substr(keyword.size());
    return severity.empty() || std::ranges::find(kSeverities, severity) != kSeverities.end();
}

bool hasReason(const QueueState& state, std::string_view keyword) {
    return std::ranges::any_of(
        state.reasons, [&](const std::string& reason) { return isReason(reason, keyword); });
}

} // namespace

Result<bool> StatusFromQueue(StatusQuery query, const QueueState& state) {
    switch (query) {
    case StatusQuery::OnLine:
        // An attribute missing from the server's response keeps its QueueState default, not
        // stopped and accepting jobs, so its absence alone does not read as off line.
        return state.stopped || !state.acceptingJobs || hasReason(state, "offline");
    case StatusQuery::PaperEnd:
        return hasReason(state, "media-empty");
    case StatusQuery::PaperLow:
        return hasReason(state, "media-low");
    case StatusQuery::Drawer:
        break;
    }
    // The drawer's failure never looks at the state, so CupsQueue::KnownStatus can pass an empty
    // QueueState and spare the request.
    return Unreachable("estado.cups",
                       "uma fila CUPS nao traz o estado da gaveta; para le-lo, ligue a impressora "
                       "por porta serial, USB ou tcp://");
}

} // namespace vaskor
