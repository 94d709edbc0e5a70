// SPDX-License-Identifier: MIT
#include "tools/service/Job.h"

#include "tools/service/Names.h"

#include <array>
#include <chrono>
#include <ctime>
#include <utility>

namespace vaskor::service {

namespace {

// Turns job states into their stored words and back through one table, and supplies the
// millisecond clock and its UTC text. The queue's SQL spells the same words literally, so changing
// one here alone would stop stored rows from matching.
constexpr NameTable<JobState, 8> kStates{{
    {JobState::Queued, "queued"},
    {JobState::Printing, "printing"},
    {JobState::Waiting, "waiting"},
    {JobState::Printed, "printed"},
    {JobState::Failed, "failed"},
    {JobState::Expired, "expired"},
    {JobState::Canceled, "canceled"},
    {JobState::Interrupted, "interrupted"},
}};

} // namespace

std::string_view StateName(JobState state) {
    return NameIn(kStates, state);
}

std::optional<JobState> StateNamed(std::string_view name) {
    return ValueNamed(kStates, name);
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Whole seconds go through the calendar conversion and the remainder is appended, padded to three
// digits: 1005 gives 1970-01-01T00:00:01.005Z.
std::string Rfc3339(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 40> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
    std::array<char, 8> millis{};
    std::snprintf(millis.data(), millis.size(), ".%03dZ", static_cast<int>(ms % 1000));
    return std::string(text.data(), length) + millis.data();
}

} // namespace vaskor::service
