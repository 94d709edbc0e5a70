// SPDX-License-Identifier: MIT
#pragma once
// JSON for scripts, with nlohmann-json: texts are valid UTF-8 whatever bytes a device path or a
// reply holds, and the output is compact, on one line.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::cli {

using JsonValue = nlohmann::ordered_json;

// The text, with each byte that is not part of a UTF-8 character as U+FFFD.
JsonValue JsonText(std::string_view text);
// A text, or null when missing.
JsonValue JsonOptionalText(const std::optional<std::string>& text);
JsonValue JsonFlag(std::optional<bool> value);

// Without blanks; control characters other than \n, \r, \t and DEL as \u00XX, as vaskor has
// always written them.
std::string Dump(const JsonValue& value);

} // namespace vaskor::cli
