// SPDX-License-Identifier: MIT
#pragma once
// What the tests of the ports against a real peer share: a job sent as one call sends it,
// the session whose replies the operator reads, and failures checked as the entry points
// would answer them.

#include "framework/ports/Transport.h"
#include "framework/session/PrinterSession.h"
#include "framework/settings/LibrarySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace vaskor::test {

// Opened, written whole and closed, as one call does.
inline Result<> SendThrough(const PortTarget& target, std::string_view bytes,
                            const PortOptions& options = {}) {
    return OpenPort(target, options).AndThen([&](std::unique_ptr<Transport>&& port) {
        return port->Write(bytes);
    });
}

// The session an entry point calls, over settings the test may change between calls as it
// would VASKOR.INI, and the real ports: replies that name the port, and the status exchange
// in the printer's language.
struct PortSession {
    // open: the real ports opened for each call, or kept between calls as the entry points'
    // are (KeepingPortsOpen).
    PortSession(std::string portName, std::string_view value, PortOpener open = &OpenPort)
        : session([this] { return std::make_shared<const LibrarySettings>(settings); },
                  std::move(open)) {
        settings.portName = std::move(portName);
        Use(value);
    }

    // The port's value from now on, as [Portas] would give it.
    void Use(std::string_view value) { settings.port = ParsePortValue(value, {}); }

    LibrarySettings settings;
    PrinterSession session;
};

// The port or the printer failed, which an entry point answers with 0, and the reply says
// part.
template <typename T>
testing::AssertionResult FailsSaying(const Result<T>& result, std::string_view part) {
    if (result) {
        return testing::AssertionFailure() << "it worked";
    }
    const std::string reply = result.Error().Reply();
    if (result.Error().NothingSent()) {
        return testing::AssertionFailure() << "refused before the port: " << reply;
    }
    if (reply.find(part) == std::string::npos) {
        return testing::AssertionFailure() << "the reply says: " << reply;
    }
    return testing::AssertionSuccess();
}

// The printer answered the query with this status (1 or 2).
inline testing::AssertionResult AnswersWith(const Result<StatusAnswer>& answer, int32_t status) {
    if (!answer) {
        return testing::AssertionFailure() << answer.Error().Reply();
    }
    if (answer->status != status) {
        return testing::AssertionFailure() << answer->status << ": " << answer->text;
    }
    return testing::AssertionSuccess();
}

} // namespace vaskor::test
