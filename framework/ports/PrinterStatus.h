// SPDX-License-Identifier: MIT
#pragma once
// The real-time status queries (DLE EOT) and what their answer bytes mean.

#include <cstdint>
#include <string>

namespace vaskor {

enum class StatusQuery { OnLine, PaperEnd, PaperLow, Drawer };

// DLE EOT n: n = 1 for on line and drawer, 4 for the paper sensors.
std::string StatusRequest(StatusQuery query);

// A status answer has the form 0xx1xx10: anything else is not one.
bool IsStatusByte(uint8_t byte);

// 1 or 2 as the query's states go (on line / off line, paper present / end, paper OK /
// near end, drawer closed / open). The drawer sensor bit set means open unless inverted.
int32_t StatusFromByte(StatusQuery query, uint8_t byte, bool drawerInverted);

// The reply text for a status answer: "Impressora on line", "Fim de papel", ...
std::string StatusText(StatusQuery query, int32_t status);

} // namespace vaskor
