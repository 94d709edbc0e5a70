// SPDX-License-Identifier: MIT
#pragma once
// UTF-16 as Windows programs save text ("Unicode" in Notepad), to and from the UTF-8 every
// part of the library works in, through glibc's iconv.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

enum class Utf16Order { LittleEndian, BigEndian };

// The order a byte order mark at the start of bytes gives; nothing without one.
std::optional<Utf16Order> Utf16ByteOrderMark(std::string_view bytes);

// UTF-16 in that order as UTF-8, without the byte order mark it may start with; nothing
// when it is no sound UTF-16 (an odd byte at the end, half of a surrogate pair).
std::optional<std::string> Utf8FromUtf16(std::string_view bytes, Utf16Order order);

// UTF-8 as UTF-16 in that order, after its byte order mark; nothing for text that is not
// UTF-8.
std::optional<std::string> Utf16FromUtf8(std::string_view utf8, Utf16Order order);

} // namespace vaskor
