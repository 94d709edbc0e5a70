// SPDX-License-Identifier: MIT
#include "framework/ports/Transport.h"

#include "framework/ports/PortSchemes.h"

namespace vaskor {

// Holds the defaults for ports that only carry bytes, opens a port through its target's scheme,
// and marks failures that cut a job short with a suffix on their code, which LeftPrinterMidJob
// later looks for.
Result<std::optional<uint8_t>> Transport::ReadByte(Clock::time_point) {
    return Unreachable("porta.respostas", "esta porta nao traz respostas da impressora");
}

std::optional<Result<bool>> Transport::KnownStatus(StatusQuery, std::chrono::milliseconds) {
    return std::nullopt;
}

namespace {

constexpr std::string_view kMidJob = ".no-meio";

} // namespace

Result<> LeftMidJob(Result<> written, bool begun) {
    // Success, a failure before anything went out and a failure already marked pass unchanged, so
    // a second call does not add the suffix twice.
    if (written || !begun || LeftPrinterMidJob(written.Error())) {
        return written;
    }
    Failure failure = std::move(written.Error());
    failure.code += kMidJob;
    failure.Append("; a impressora pode ter ficado no meio de um comando: o proximo trabalho a "
                   "reinicia antes");
    return failure;
}

bool LeftPrinterMidJob(const Failure& failure) {
    return failure.code.ends_with(kMidJob);
}

OpenedPort OpenPort(const PortTarget& target, const PortOptions& options) {
    return SchemeOf(target).open(target, options);
}

} // namespace vaskor
