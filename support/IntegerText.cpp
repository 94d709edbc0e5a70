// SPDX-License-Identifier: MIT
#include "support/IntegerText.h"

#include <climits>
#include <optional>

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Digits after the prefix: a bit pattern of at most 32 bits.
std::optional<uint32_t> parseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

// Magnitude of a decimal number, limited so that -2147483648 still fits.
std::optional<uint64_t> parseDecimal(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > static_cast<uint64_t>(INT32_MAX) + 1) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<std::string_view> hexDigitsAfterPrefix(std::string_view text) {
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return text.substr(prefix.size());
        }
    }
    return std::nullopt;
}

} // namespace

int32_t StrToIntDef(std::string_view texto, int32_t padrao) {
    std::size_t start = texto.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return padrao;
    }
    std::string_view rest = texto.substr(start);
    const bool negative = rest.front() == '-';
    if (rest.front() == '-' || rest.front() == '+') {
        rest.remove_prefix(1);
    }
    if (auto hexDigits = hexDigitsAfterPrefix(rest)) {
        const auto pattern = parseHex(*hexDigits);
        if (!pattern) {
            return padrao;
        }
        const auto value = static_cast<int32_t>(*pattern);
        return negative ? static_cast<int32_t>(0u - *pattern) : value;
    }
    const auto magnitude = parseDecimal(rest);
    if (!magnitude || (!negative && *magnitude > INT32_MAX)) {
        return padrao;
    }
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(*magnitude)
                                         : static_cast<int64_t>(*magnitude));
}
