// SPDX-License-Identifier: MIT
#pragma once
// The base64 of RFC 4648 (standard alphabet) that jobs and documents carry pictures and raw
// bytes in.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

// A JSON field holds its base64 in one piece; a document written by hand may wrap it.
enum class Blanks { Refused, Skipped };

// The bytes; nothing for text that is not base64 (a character outside the alphabet, padding
// where it cannot be, bits left over). Padding may be left out.
std::optional<std::string> DecodeBase64(std::string_view text, Blanks blanks = Blanks::Refused);
std::string EncodeBase64(std::string_view bytes);

} // namespace vaskor
