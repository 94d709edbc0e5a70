// SPDX-License-Identifier: MIT
#include "PortSchemes.h"

#include "Ports.h"

#include <array>
#include <stdexcept>

namespace vaskor {

std::span<const PortScheme> PortSchemes() {
    // In the order advice lists them.
    static const std::array<PortScheme, 4> kSchemes = {{
        {kDeviceScheme, "um dispositivo (/dev/...)", IsDeviceValue, ParseDeviceValue,
         OpenDevicePort, PortAnswers::FromPrinter},
        {kTcpScheme, "tcp://HOST:PORTA", IsTcpValue, ParseTcpValue, OpenTcpPort,
         PortAnswers::FromPrinter},
        {kFileScheme, "arquivo:CAMINHO", IsFileValue, ParseFileValue, OpenFilePort,
         PortAnswers::Never},
        {kCupsScheme, "cups:FILA", IsCupsValue, ParseCupsValue, OpenCupsPort,
         PortAnswers::FromQueue},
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
