// SPDX-License-Identifier: MIT
#pragma once
// The kinds of port, one row each: how its values are written, read and opened, and what
// it can tell of the printer. A new kind is a file of its own (its value's reader and its
// opener) and a row here.

#include "framework/ports/PortTarget.h"
#include "framework/ports/Transport.h"

#include <span>
#include <string>
#include <string_view>

namespace vaskor {

// Where the printer's state comes from on a port of the kind.
enum class PortAnswers {
    Never,       // a file: nothing to ask, and a query would only create it
    FromPrinter, // a line or socket the printer answers on, when it is there
    FromQueue,   // a spooler that knows the printer's state
};

struct PortScheme {
    std::string_view name; // "dispositivo", "tcp", "arquivo", "cups"
    std::string_view form; // how the value is written, for advice: "tcp://HOST:PORTA"
    bool (*matches)(std::string_view value);
    Result<PortTarget> (*parse)(std::string_view value, const std::string& baseFolder);
    OpenedPort (*open)(const PortTarget& target, const PortOptions& options);
    PortAnswers answers;
    // Whether a port of the kind stays open for a process's next call (PortKeeper). Not a
    // file, which its reader may move away between calls, nor a FIFO, whose reader sees a
    // job end when the port closes; nor a CUPS queue, where every write is a job of its own.
    bool keptBetweenCalls;
};

std::span<const PortScheme> PortSchemes();

// The row of the target's kind.
const PortScheme& SchemeOf(const PortTarget& target);

} // namespace vaskor
