// SPDX-License-Identifier: MIT
#pragma once
// Code 128 drawn from the symbol values the data selects, as a printer draws it. The data
// starts with "{A", "{B" or "{C"; after that "{A", "{B" and "{C" switch the code set,
// "{S" shifts one character to the other of sets A and B, "{1" to "{4" are the function
// codes and "{{" is a "{". In set C every byte 0..99 is one pair of digits.

#include "tools/virtual-printer/paper/BarcodeSymbols.h"

#include <string_view>

namespace vaskor::vp {

// The bars as modules (start, data, check and stop characters; no quiet zones), and the
// data as a printer shows it under the bars; refused with why a printer would not draw it.
Result<SymbolModules> EncodeCode128(std::string_view data);

} // namespace vaskor::vp
