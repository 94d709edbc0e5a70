// SPDX-License-Identifier: MIT
#pragma once
// Code 128 as the printer reads it: "{A", "{B" and "{C" select a code set, "{S" reads the
// next character from the other of sets A and B, "{1" to "{4" are the function codes and
// "{{" is a brace; in set C each pair of digits is one byte. Data without a selector gets
// set C when it is an even run of digits, else set B.

#include "framework/printer/Barcodes.h"

#include <string>
#include <string_view>

namespace vaskor {

// The data as sent, and the symbol's width counted in its characters; data that would
// draw no character of its own is refused.
Result<LinearBarcode> EncodeCode128(std::string_view data);

// The characters the symbol carries, as a reader gives them back: without the selectors
// and function codes ("{BQuelbarn" is "Quelbarn"). Data that cannot be encoded is given
// back as it is.
std::string Code128Text(std::string_view data);

// The digit pairs alone, as set C carries them: "0123" is 01 17.
std::string Code128Digits(std::string_view digits);

} // namespace vaskor
