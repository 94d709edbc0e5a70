// SPDX-License-Identifier: MIT
#pragma once
// Digits as printers and fiscal documents count them: ASCII '0' to '9' only, whatever
// the locale.

#include <algorithm>
#include <string_view>

namespace vaskor {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text that is not empty and holds digits only.
constexpr bool AllDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, IsDigit);
}

} // namespace vaskor
