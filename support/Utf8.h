// SPDX-License-Identifier: MIT
#pragma once
// The library's one UTF-8 decoder and encoder. Strict: overlong forms, surrogates and
// values past U+10FFFF are not characters, so every part of the library agrees on what
// one character is (and on how many printed cells a text takes).

#include <cstddef>
#include <string>
#include <string_view>

namespace vaskor {

struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0; // bytes; 0 when the text does not start with a valid sequence
};

// The sequence at the start of text (which must not be empty).
Utf8Sequence DecodeUtf8(std::string_view text);

// The shortest sequence of the code point; a surrogate or a value past U+10FFFF, which no
// sequence stands for, gives U+FFFD, the replacement character.
std::string EncodeUtf8(char32_t codePoint);

} // namespace vaskor
