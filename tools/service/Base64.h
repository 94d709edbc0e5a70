// SPDX-License-Identifier: MIT
#pragma once
// The base64 of RFC 4648 (standard alphabet) that jobs carry pictures and raw bytes in.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::service {

// The bytes; nothing for text that is not base64 (a character outside the alphabet, padding
// where it cannot be, bits left over). Padding may be left out; blanks are not allowed.
std::optional<std::string> DecodeBase64(std::string_view text);
std::string EncodeBase64(std::string_view bytes);

} // namespace vaskor::service
