// SPDX-License-Identifier: MIT
#include "CupsState.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vaskor {

namespace {

// Answers a status query from a queue's state by composing a printer's status byte: the fixed
// bits, plus the query's sensor bits when a matching reason is listed. Reasons are matched by
// keyword whatever their severity. The drawer query leaves the switch and ends in a failure.
constexpr uint8_t kIdle = 0x12;     // the fixed bits of every status byte
constexpr uint8_t kOffLine = 0x08;  // DLE EOT 1
constexpr uint8_t kPaperEnd = 0x60; // DLE EOT 4
constexpr uint8_t kPaperLow = 0x0C; // DLE EOT 4

bool isReason(std::string_view reason, std::string_view keyword) {
    constexpr std::array<std::string_view, 3> kSeverities = {"-error", "-warning", "-report"};
    if (!reason.starts_with(keyword)) {
        return false;
    }
    const std::string_view severity = reason.substr(keyword.size());
    // What follows the keyword must be nothing or a known severity: "media-low-warning" leaves
    // "-warning" and matches, while a longer keyword that merely starts the same does not.
    return severity.empty() || std::ranges::find(kSeverities, severity) != kSeverities.end();
}

bool hasReason(const QueueState& state, std::string_view keyword) {
    return std::ranges::any_of(
        state.reasons, [&](const std::string& reason) { return isReason(reason, keyword); });
}

} // namespace

Result<uint8_t> StatusByteFromQueue(StatusQuery query, const QueueState& state) {
    switch (query) {
    case StatusQuery::OnLine: {
        const bool offLine = state.stopped || !state.acceptingJobs || hasReason(state, "offline");
        // Off line gives 0x12 | 0x08 = 0x1A, and StatusFromByte tests that same 0x08 bit.
        return static_cast<uint8_t>(kIdle | (offLine ? kOffLine : 0));
    }
    case StatusQuery::PaperEnd:
        return static_cast<uint8_t>(kIdle | (hasReason(state, "media-empty") ? kPaperEnd : 0));
    case StatusQuery::PaperLow:
        return static_cast<uint8_t>(kIdle | (hasReason(state, "media-low") ? kPaperLow : 0));
    case StatusQuery::Drawer:
        break;
    }
    return Unreachable("uma fila CUPS nao traz o estado da gaveta; para le-lo, ligue a impressora "
                       "por porta serial, USB ou tcp://");
}

} // namespace vaskor
