// SPDX-License-Identifier: MIT
#include "Transport.h"

#include "Ports.h"

#include <algorithm>
#include <string>

namespace vaskor {

namespace {

// How many of the bytes a device that is no printer sent the reply shows, and how long the
// rest of them is waited for once the first has come.
constexpr std::size_t kBytesShown = 12;
constexpr std::chrono::milliseconds kRestOfTheBytes{50};

// The bytes as text an operator can read: printable ASCII as it is, the rest escaped.
std::string printable(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (code < 0x20 || code >= 0x7F || c == '\\') {
            text += std::string("\\x") + kHex[code >> 4] + kHex[code & 0x0F];
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

// The answer is the first byte that comes after the query: a device that sends anything
// else (a web page, a line at the wrong speed) is not taken for a printer in some state,
// however many of its bytes happen to fit the status form.
Result<uint8_t> ByteStream::ReadStatus(StatusQuery query, std::chrono::milliseconds timeout) {
    DiscardInput();
    if (const Result<> sent = Write(StatusRequest(query)); !sent) {
        return sent.Error();
    }
    const auto deadline = Clock::now() + timeout;
    const Result<std::optional<uint8_t>> first = ReadByte(deadline);
    if (!first) {
        return first.Error();
    }
    if (!first.Value()) {
        return Unreachable("a impressora nao respondeu em " + std::to_string(timeout.count()) +
                           " ms; verifique se esta ligada e conectada");
    }
    if (IsStatusByte(*first.Value())) {
        return *first.Value();
    }
    return notAPrinter(static_cast<char>(*first.Value()), deadline);
}

// The reply shows the first bytes the device sent, as many as come at once: a line that
// never stops talking cannot keep the call.
Failure ByteStream::notAPrinter(char first, Clock::time_point deadline) {
    std::string received(1, first);
    while (received.size() <= kBytesShown) {
        const Result<std::optional<uint8_t>> next =
            ReadByte(std::min(deadline, Clock::now() + kRestOfTheBytes));
        if (!next || !next.Value()) {
            break;
        }
        received += static_cast<char>(*next.Value());
    }
    const bool more = received.size() > kBytesShown;
    return Unreachable("nao responde como impressora ESC/POS (velocidade errada, ou outro tipo "
                       "de aparelho?); recebeu: " +
                       printable(std::string_view(received).substr(0, kBytesShown)) +
                       (more ? "..." : ""));
}

OpenedPort OpenPort(const PortTarget& target, const LibrarySettings& settings, PortUse use) {
    switch (target.kind) {
    case PortTarget::Kind::Tcp:
        return OpenTcpPort(
            target, use == PortUse::Printing ? settings.writeTimeout : settings.responseTimeout,
            settings.writeTimeout);
    case PortTarget::Kind::File:
        return OpenFilePort(target.path, settings.writeTimeout);
    case PortTarget::Kind::Cups:
        return OpenCupsPort(target, settings.responseTimeout, settings.writeTimeout);
    case PortTarget::Kind::Device:
        break;
    }
    return OpenDevicePort(target, settings);
}

} // namespace vaskor
