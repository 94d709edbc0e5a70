// SPDX-License-Identifier: MIT
#pragma once
// The kinds of port, one row each: how its values are written, read and opened, and what
// it can tell of the printer. A new kind is a file of its own (its value's reader and its
// opener) and a row here.

#include "PortTarget.h"
#include "Transport.h"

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
};

std::span<const PortScheme> PortSchemes();

// The row of the target's kind.
const PortScheme& SchemeOf(const PortTarget& target);

} // namespace vaskor
