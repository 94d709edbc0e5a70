// SPDX-License-Identifier: MIT
#include "framework/ports/PortSchemes.h"

#include "framework/ports/Ports.h"

#include <array>
#include <stdexcept>

namespace vaskor {

std::span<const PortScheme> PortSchemes() {
    // In the order advice lists them.
    static const std::array<PortScheme, 4> kSchemes = {{
        {kDeviceScheme, "um dispositivo (/dev/...)", IsDeviceValue, ParseDeviceValue,
         OpenDevicePort, PortAnswers::FromPrinter, true},
        {kTcpScheme, "tcp://HOST:PORTA", IsTcpValue, ParseTcpValue, OpenTcpPort,
         PortAnswers::FromPrinter, true},
        {kFileScheme, "arquivo:CAMINHO", IsFileValue, ParseFileValue, OpenFilePort,
         PortAnswers::Never, false},
        {kCupsScheme, "cups:FILA", IsCupsValue, ParseCupsValue, OpenCupsPort,
         PortAnswers::FromQueue, false},
    }};
    return kSchemes;
}

const PortScheme& SchemeOf(const PortTarget& target) {
    for (const PortScheme& scheme : PortSchemes()) {
        if (scheme.name == target.scheme) {
            return scheme;
        }
    }
    throw std::logic_error("port of no known kind: " + target.text);
}

} // namespace vaskor
