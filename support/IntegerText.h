// SPDX-License-Identifier: MIT
#pragma once
// Numbers as operators type them into edit boxes and settings files.

#include <cstdint>
#include <string_view>

// Integer conversion with a default, as operators type numbers into edit boxes:
// leading blanks, an optional sign, decimal digits or hexadecimal after "$", "x",
// "X", "0x" or "0X". Anything else, or a decimal outside 32 bits, gives the default.
int32_t StrToIntDef(std::string_view texto, int32_t padrao);
