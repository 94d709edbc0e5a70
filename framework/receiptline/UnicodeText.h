// SPDX-License-Identifier: MIT
#pragma once
// The Unicode a ReceiptLine document needs besides the library's UTF-8 decoder: the NFC
// normal form (by libunistring, so that "ç" typed as c and a combining cedilla prints as
// the one letter a code table has) and the white space the reference processor trims.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::receiptline {

// The code points of valid UTF-8 text; nothing when a byte sequence is not a character,
// with the 1-based line it is on.
struct Decoded {
    std::u32string text;
    int badLine = 0; // 0 when the text is valid
};
Decoded DecodeText(std::string_view utf8);

// NFC of valid text.
std::u32string NormaliseNfc(const std::u32string& text);

// White space as JavaScript's trim() and \s see it (tab, space, no-break space, the
// typographic spaces, ...), which the reference trims lines and columns of.
bool IsWhiteSpace(char32_t character);

std::string ToUtf8(std::u32string_view text);

} // namespace vaskor::receiptline
