// SPDX-License-Identifier: MIT
#pragma once
// Base64 (RFC 4648), as a document carries a picture: white space between the characters is
// skipped, padding is optional, anything else is no Base64.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::receiptline {

std::optional<std::string> DecodeBase64(std::string_view text);

} // namespace vaskor::receiptline
