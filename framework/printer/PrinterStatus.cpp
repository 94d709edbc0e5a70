// SPDX-License-Identifier: MIT
#include "framework/printer/PrinterStatus.h"

#include <array>

namespace vaskor {

std::string StatusText(StatusQuery query, int32_t status) {
    static constexpr std::array<std::array<const char*, 2>, 4> kTexts = {{
        {"Impressora on line", "Impressora off line"},
        {"Papel presente", "Fim de papel"},
        {"Papel OK", "Pouco papel"},
        {"Gaveta fechada", "Gaveta aberta"},
    }};
    return kTexts[static_cast<std::size_t>(query)][status == 2 ? 1 : 0];
}

StatusAnswer AnswerOf(StatusQuery query, bool secondState) {
    const int32_t status = StatusOf(secondState);
    return {status, StatusText(query, status)};
}

} // namespace vaskor
