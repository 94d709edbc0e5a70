// SPDX-License-Identifier: MIT
#pragma once
// Where the bytes of a port go, as [Portas] of VASKOR.INI or --port writes it, and what
// opening it needs besides: the serial line's settings and the timeouts. Each kind of port
// reads its own values (see PortSchemes).

#include "framework/base/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

enum class FlowControl { None, RtsCts, XonXoff };

struct SerialSettings {
    int32_t baudRate = 9600;
    FlowControl flowControl = FlowControl::None;
};

struct PortTarget {
    std::string_view scheme; // the name of its kind (PortScheme::name)
    std::string path;        // a device's or file's path; the queue's name for CUPS
    std::string host;        // a network printer's; for CUPS the server, empty for the local one
    uint16_t tcpPort = 9100; // a network printer's, and the port of a CUPS server named by host
    std::string text;        // as the operator wrote it, for reply texts
    // The option a program was given the value in ("--port"); empty when it came from
    // VASKOR.INI. Advice points there.
    std::string givenIn;

    // What to check when the port fails, where it was written: "a porta em VASKOR.INI",
    // or "o valor de --port" for the part of VASKOR.INI that names it.
    std::string PlaceToCheck(std::string_view part) const;
};

// What a port is opened for: a job may wait for a network printer as long as a stalled
// write may last, a status query no longer than its answer may take.
enum class PortUse { Printing, StatusQuery };

struct PortOptions {
    Result<SerialSettings> serial = SerialSettings{}; // refused by serial lines only
    std::chrono::milliseconds responseTimeout{500};   // an answer, a connection for a query
    std::chrono::milliseconds writeTimeout{5000};     // a write without progress
    PortUse use = PortUse::Printing;
    // How long the port stays open after a call for the process's next one, where its kind
    // allows (PortKeeper); zero closes it as the call ends.
    std::chrono::milliseconds keepOpen{2000};
};

// A port value as [Portas] holds it: a device path, "tcp://HOST[:PORT]", "arquivo:PATH",
// "cups:QUEUE" (a queue of the local CUPS server) or "cups://HOST[:PORT]/QUEUE". Relative
// file paths are taken from baseFolder (the settings file's folder), not from the working
// folder.
Result<PortTarget> ParsePortValue(std::string_view value, const std::string& baseFolder);

// "COMn" with n >= 1 stands for /dev/ttyS(n-1) when [Portas] does not name it; any other
// name [Portas] lacks fails with this code.
inline constexpr std::string_view kUnknownPortName = "porta.nome";
Result<PortTarget> DefaultPortTarget(std::string_view portName);

// The two ways of that default: COMn (any case) to its serial line, and a serial line
// /dev/ttySk to the name COM(k+1); nothing for any other name or path.
std::optional<std::string> SerialLineOfComName(std::string_view portName);
std::optional<std::string> ComNameOfSerialLine(std::string_view path);

// The text of a value with its kind's prefix of n characters, compared without regard to
// case.
bool HasPrefix(std::string_view value, std::string_view prefix);

} // namespace vaskor
