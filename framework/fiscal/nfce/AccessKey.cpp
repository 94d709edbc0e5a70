// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/AccessKey.h"

#include "framework/base/Digits.h"
#include "framework/fiscal/formats/FiscalFormat.h"

#include <algorithm>

namespace vaskor::nfce {

namespace {

constexpr size_t kLength = 44;
constexpr size_t kIssuerStart = 6;
constexpr size_t kLettersEnd = 18; // the CNPJ's base; its own check digits stay digits

bool digitOrCapital(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

} // namespace

bool IsAccessKeyShape(std::string_view key) {
    return key.size() == kLength && AllDigits(key.substr(0, kIssuerStart)) &&
           std::ranges::all_of(key.substr(kIssuerStart, kLettersEnd - kIssuerStart),
                               digitOrCapital) &&
           AllDigits(key.substr(kLettersEnd));
}

char AccessKeyCheckDigit(std::string_view first43) {
    // The receipt kit's modulo 11 already weighs each character as its code minus '0'.
    return static_cast<char>('0' + fiscal::KeyCheckDigit(first43));
}

AccessKeyParts SplitAccessKey(std::string_view key) {
    return {key.substr(0, 2),  key.substr(2, 4),  key.substr(6, 14),
            key.substr(20, 2), key.substr(22, 3), key.substr(25, 9),
            key.substr(34, 1), key.substr(35, 8), key.substr(43, 1)};
}

} // namespace vaskor::nfce
