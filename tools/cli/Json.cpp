// SPDX-License-Identifier: MIT
#include "Json.h"

#include "Utf8.h"

#include <array>

namespace vaskor::cli::json {

namespace {

// Renders JSON text by gluing together pieces that are already JSON. String walks its input one
// UTF-8 sequence at a time and sends the one-byte ones through appendEscaped. Object and Array add
// only brackets, commas and names, so a value handed to them must have been rendered first; raw
// text would go out unquoted.
void appendEscaped(std::string& out, unsigned char c) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    } else {
        out += static_cast<char>(c);
    }
}

template <typename Range> std::string joined(char open, const Range& items, char close) {
    std::string out(1, open);
    bool first = true;
    for (const auto& item : items) {
        out += first ? "" : ",";
        out += item;
        first = false;
    }
    return out + close;
}

} // namespace

std::string String(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const Utf8Sequence sequence = DecodeUtf8(text);
        // Length 0 marks a byte that begins no valid sequence. Dropping just that one byte lets
        // decoding pick up again at the next, and keeps the loop moving to its end.
        if (sequence.length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            text.remove_prefix(1);
        } else if (sequence.length == 1) {
            appendEscaped(out, static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
        } else {
            out += text.substr(0, sequence.length);
            text.remove_prefix(sequence.length);
        }
    }
    return out + '"';
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

std::string OptionalString(const std::optional<std::string>& text) {
    return text ? String(*text) : kNull;
}

std::string OptionalBool(std::optional<bool> value) {
    return value ? Bool(*value) : kNull;
}

std::string Object(const std::vector<Member>& members) {
    std::vector<std::string> rendered;
    rendered.reserve(members.size());
    for (const auto& [name, value] : members) {
        // The name is escaped here, while the value goes in as it stands.
        rendered.push_back(String(name) + ':' + value);
    }
    return joined('{', rendered, '}');
}

std::string Array(const std::vector<std::string>& values) {
    return joined('[', values, ']');
}

} // namespace vaskor::cli::json
