// SPDX-License-Identifier: MIT
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vaskor::fuzz {

// Reports a broken property on stderr and aborts, and gives the fuzz targets their input and a
// UTF-8 reference. Input consumes one view from the front: Byte, Word and Rest all go through
// Take, which shortens it, so the order of calls decides which bytes each gets. IsUtf8 steps
// through text by the lengths FirstUtf8Character returns.
void Fail(std::string_view property, std::string_view seen) {
    std::fprintf(stderr, "\nProperty broken: %.*s\n", int(property.size()), property.data());
    if (!seen.empty()) {
        std::fprintf(stderr, "Seen: %.*s\n", int(seen.size()), seen.data());
    }
    std::abort();
}

std::string Escaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal \x41 in the data shows as \x5Cx41 and not as
        // the byte 0x41.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        }
    }
    return text;
}

// The text must not be empty: the lead byte is read without a length check.
Utf8Character FirstUtf8Character(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const auto continues = [&](std::size_t k, unsigned lowest, unsigned highest) {
        return k < text.size() && byte(k) >= lowest && byte(k) <= highest;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // C0 and C1 could only encode values below 0x80 overlong. C3 A9 gives 3 << 6 | 0x29 = U+00E9.
    if (lead >= 0xC2 && lead <= 0xDF && continues(1, 0x80, 0xBF)) {
        return {(lead & 0x1F) << 6 | (byte(1) & 0x3F), 2};
    }
    // The second byte's range shuts out overlong forms after E0 and the surrogates U+D800 to
    // U+DFFF after ED.
    if (lead >= 0xE0 && lead <= 0xEF &&
        continues(1, lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
        continues(2, 0x80, 0xBF)) {
        return {(lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F), 3};
    }
    // Likewise F0 needs 0x90 or more to reach U+10000, and F4 stops at U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4 &&
        continues(1, lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
        continues(2, 0x80, 0xBF) && continues(3, 0x80, 0xBF)) {
        return {(lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
                    (byte(3) & 0x3F),
                4};
    }
    return {0, 0};
}

bool IsUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Character character = FirstUtf8Character(text);
        if (character.length == 0) {
            return false;
        }
        text.remove_prefix(character.length);
    }
    return true;
}

uint8_t Input::Byte() {
    const std::string_view taken = Take(1);
    return taken.empty() ? 0 : static_cast<uint8_t>(taken[0]);
}

uint16_t Input::Word() {
    // Read in its own statement, as the operands of | have no fixed order; a lone last byte 0x12
    // gives 0x1200.
    const uint16_t high = Byte();
    return static_cast<uint16_t>(high << 8 | Byte());
}

std::string_view Input::Take(std::size_t count) {
    const std::string_view taken = rest_.substr(0, std::min(count, rest_.size()));
    rest_.remove_prefix(taken.size());
    return taken;
}

std::string_view Input::Rest() {
    return Take(rest_.size());
}

} // namespace vaskor::fuzz
