// SPDX-License-Identifier: MIT
#pragma once
// What a printer can be asked of its state, and the answers as the library's callers get
// them, whatever the printer's language or the port.

#include <cstdint>
#include <string>

namespace vaskor {

enum class StatusQuery { OnLine, PaperEnd, PaperLow, Drawer };

// 1 or 2 as the query's states go (on line / off line, paper present / end, paper OK /
// near end, drawer closed / open).
constexpr int32_t StatusOf(bool secondState) {
    return secondState ? 2 : 1;
}

// The reply text for a status answer: "Impressora on line", "Fim de papel", ...
std::string StatusText(StatusQuery query, int32_t status);

struct StatusAnswer {
    int32_t status = 0; // 1 or 2, as the query's states go
    std::string text;   // "Impressora on line", "Fim de papel", ...
};

StatusAnswer AnswerOf(StatusQuery query, bool secondState);

} // namespace vaskor
