// SPDX-License-Identifier: MIT
#include "Transport.h"

#include "Ports.h"

namespace vaskor {

Result<uint8_t> ByteStream::ReadStatus(StatusQuery query, std::chrono::milliseconds timeout) {
    DiscardInput();
    if (const Result<> sent = Write(StatusRequest(query)); !sent) {
        return sent.Error();
    }
    // Bytes that are not an answer (noise, a wrong speed) are passed over, but the deadline
    // holds however many of them come: a line that never stops talking cannot keep the call.
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const Result<std::optional<uint8_t>> got = ReadByte(deadline);
        if (!got) {
            return got.Error();
        }
        if (!got.Value()) {
            break;
        }
        if (IsStatusByte(*got.Value())) {
            return *got.Value();
        }
    }
    return Unreachable("a impressora nao respondeu em " + std::to_string(timeout.count()) +
                       " ms; verifique se esta ligada e conectada");
}

OpenedPort OpenPort(const PortTarget& target, const LibrarySettings& settings, PortUse use) {
    switch (target.kind) {
    case PortTarget::Kind::Tcp:
        return OpenTcpPort(target.host, target.tcpPort,
                           use == PortUse::Printing ? settings.writeTimeout
                                                    : settings.responseTimeout,
                           settings.writeTimeout);
    case PortTarget::Kind::File:
        return OpenFilePort(target.path, settings.writeTimeout);
    case PortTarget::Kind::Cups:
        return OpenCupsPort(target, settings.responseTimeout, settings.writeTimeout);
    case PortTarget::Kind::Device:
        break;
    }
    return OpenDevicePort(target.path, settings);
}

} // namespace vaskor
