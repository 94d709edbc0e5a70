// SPDX-License-Identifier: MIT
#include "framework/fiscal/xml/StateCodes.h"

#include <array>
#include <utility>

namespace vaskor::xml {

// Finds a state's abbreviation by comparing the code as text with a fixed table, so only an exact
// match counts: "31" gives "MG", while "031" gives an empty view.
std::string_view StateOfCode(std::string_view cUF) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kStates{{
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"},
        {"17", "TO"}, {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"},
        {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
        {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"},
        {"51", "MT"}, {"52", "GO"}, {"53", "DF"},
    }};
    for (const auto& [code, state] : kStates) {
        if (code == cUF) {
            // The view points to a string literal, so it stays valid after the call.
            return state;
        }
    }
    return {};
}

} // namespace vaskor::xml
