// SPDX-License-Identifier: MIT
#pragma once
// JSON for scripts, built from already rendered values: a string is always valid UTF-8
// JSON, whatever bytes a device path or a reply holds.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vaskor::cli::json {

// Quoted and escaped; bytes that are not UTF-8 become U+FFFD.
std::string String(std::string_view text);
std::string Bool(bool value);
inline const std::string kNull = "null";

// A string, or null when text is missing.
std::string OptionalString(const std::optional<std::string>& text);
std::string OptionalBool(std::optional<bool> value);

using Member = std::pair<std::string_view, std::string>; // name, rendered value
std::string Object(const std::vector<Member>& members);
std::string Array(const std::vector<std::string>& values);

} // namespace vaskor::cli::json
