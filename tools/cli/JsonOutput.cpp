// SPDX-License-Identifier: MIT
#include "tools/cli/JsonOutput.h"

#include "support/Utf8.h"

namespace vaskor::cli {

// Makes JSON values from text of any bytes and writes them on one line. Text must pass through
// JsonText before Dump, because the library's dump throws on invalid UTF-8 by default.
JsonValue JsonText(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = DecodeUtf8(text).length;
        // Length 0 marks a byte that does not decode: it alone is replaced and skipped, so the
        // loop always advances.
        valid += length == 0 ? std::string_view("\xEF\xBF\xBD") : text.substr(0, length);
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return valid;
}

JsonValue JsonOptionalText(const std::optional<std::string>& text) {
    return text ? JsonText(*text) : JsonValue(nullptr);
}

JsonValue JsonFlag(std::optional<bool> value) {
    return value ? JsonValue(*value) : JsonValue(nullptr);
}

std::string Dump(const JsonValue& value) {
    const std::string dumped = value.dump();
    // Backslashes and DEL only occur inside strings, so each escape is read whole here.
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        if (dumped[i] == '\x7F') {
            out += "\\u007f";
        } else if (dumped[i] == '\\' && i + 1 < dumped.size()) {
            // Taking both characters together keeps an escaped backslash followed by a plain b
            // from being read as the escape for backspace.
            const char escaped = dumped[++i];
            out += escaped == 'b'   ? "\\u0008"
                   : escaped == 'f' ? "\\u000c"
                                    : std::string{'\\', escaped};
        } else {
            out += dumped[i];
        }
    }
    return out;
}

} // namespace vaskor::cli
