// SPDX-License-Identifier: MIT
#include "Transport.h"

#include "PortSchemes.h"

namespace vaskor {

Result<std::optional<uint8_t>> Transport::ReadByte(Clock::time_point) {
    return Unreachable("porta.respostas", "esta porta nao traz respostas da impressora");
}

std::optional<Result<bool>> Transport::KnownStatus(StatusQuery, std::chrono::milliseconds) {
    return std::nullopt;
}

OpenedPort OpenPort(const PortTarget& target, const PortOptions& options) {
    return SchemeOf(target).open(target, options);
}

} // namespace vaskor
