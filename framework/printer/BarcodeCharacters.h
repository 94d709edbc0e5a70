// SPDX-License-Identifier: MIT
#pragma once
// What every linear symbology checks in its data, and how a refusal names the character
// at fault, so that an operator finds it in the text whatever the symbology.

#include "framework/base/Result.h"

#include <cstddef>
#include <string_view>

namespace vaskor {

constexpr std::size_t kMaxBarcodeLength = 255; // n of GS k is one byte

// Printable ASCII other than the space: what a reply may quote as it is.
bool IsVisibleCharacter(char c);

// "Caractere 'x' na posicao N nao e permitido em WHAT"; a byte that is no visible
// character is named by its code, so a reply never carries a raw byte of the data.
Failure CharacterNotAllowed(std::string_view data, std::size_t index, std::string_view what);

Failure NoBarcodeData(std::string_view what);

// The first character the predicate refuses.
template <typename Allowed>
Result<> EveryCharacter(std::string_view data, std::string_view what, Allowed allowed) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (!allowed(data[i])) {
            return CharacterNotAllowed(data, i, what);
        }
    }
    return Done{};
}

} // namespace vaskor
