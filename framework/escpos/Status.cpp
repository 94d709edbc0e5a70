// SPDX-License-Identifier: MIT
#include "framework/escpos/Status.h"

#include "framework/base/ReplyText.h"

#include <algorithm>
#include <array>

namespace vaskor::escpos {

namespace {

struct QueryBits {
    char function; // n of DLE EOT n
    uint8_t mask;  // bits that mean the second state when any is set
};

const QueryBits& bitsOf(StatusQuery query) {
    static constexpr std::array<QueryBits, 4> kQueries = {
        {{1, 0x08}, {4, 0x60}, {4, 0x0C}, {1, 0x04}}};
    return kQueries[static_cast<std::size_t>(query)];
}

// How many of the bytes a device that is no printer sent the reply shows, and how long the
// rest of them is waited for once the first has come.
constexpr std::size_t kBytesShown = 12;
constexpr std::chrono::milliseconds kRestOfTheBytes{50};

// The reply shows the first bytes the device sent, as many as come at once: a line that
// never stops talking cannot keep the call.
Failure notAPrinter(Transport& port, char first, Clock::time_point deadline) {
    std::string received(1, first);
    while (received.size() <= kBytesShown) {
        const Result<std::optional<uint8_t>> next =
            port.ReadByte(std::min(deadline, Clock::now() + kRestOfTheBytes));
        if (!next || !next.Value()) {
            break;
        }
        received += static_cast<char>(*next.Value());
    }
    const bool more = received.size() > kBytesShown;
    return Unreachable(
        "estado",
        "nao responde como impressora ESC/POS (velocidade errada, ou outro tipo "
        "de aparelho?); recebeu: " +
            ShownValue(std::string_view(received).substr(0, kBytesShown), Escaped::BeyondAscii) +
            (more ? "..." : ""));
}

} // namespace

std::string StatusRequest(StatusQuery query) {
    return {0x10, 0x04, bitsOf(query).function};
}

bool IsStatusByte(uint8_t byte) {
    return (byte & 0x93) == 0x12;
}

bool InSecondState(StatusQuery query, uint8_t byte) {
    return (byte & bitsOf(query).mask) != 0;
}

Result<uint8_t> AskStatus(Transport& port, StatusQuery query, std::chrono::milliseconds timeout) {
    port.DiscardInput();
    if (const Result<> sent = port.Write(StatusRequest(query)); !sent) {
        return sent.Error();
    }
    const auto deadline = Clock::now() + timeout;
    const Result<std::optional<uint8_t>> first = port.ReadByte(deadline);
    if (!first) {
        return first.Error();
    }
    if (!first.Value()) {
        return Unreachable("estado", "a impressora nao respondeu em " +
                                         std::to_string(timeout.count()) +
                                         " ms; verifique se esta ligada e conectada");
    }
    if (IsStatusByte(*first.Value())) {
        return *first.Value();
    }
    return notAPrinter(port, static_cast<char>(*first.Value()), deadline);
}

} // namespace vaskor::escpos
