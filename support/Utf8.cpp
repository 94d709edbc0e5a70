// SPDX-License-Identifier: MIT
#include "support/Utf8.h"

#include <array>
#include <utility>

namespace vaskor {

namespace {

// Decodes the first UTF-8 sequence of a text and encodes single code points with bit shifts.
// Decoding takes the length from the lead byte, gathers six bits from each continuation byte and
// then checks the finished value; a failure gives the empty result, whose length is 0.
int continuationCount(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return -1;
}

} // namespace

Utf8Sequence DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const int extra = continuationCount(lead);
    // Also refuses a sequence cut off by the end: two continuation bytes need a text of at least
    // three.
    if (extra < 0 || text.size() <= static_cast<std::size_t>(extra)) {
        return {};
    }
    static constexpr std::array<unsigned char, 4> kLeadBits = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = lead & kLeadBits[static_cast<std::size_t>(extra)];
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The checks so far let through E0 80 80 (overlong), ED A0 80 (a surrogate) and F4 90 80 80
    // (past the end).
    if (value < kSmallest[static_cast<std::size_t>(extra)] || surrogate || value > 0x10FFFF) {
        return {};
    }
    return {value, static_cast<std::size_t>(extra) + 1};
}

std::string EncodeUtf8(char32_t codePoint) {
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const char32_t c = surrogate || codePoint > 0x10FFFF ? 0xFFFD : codePoint;
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
        return text;
    }
    // The lead byte's marker and the count of continuation bytes after it.
    const auto [lead, continuations] = c < 0x800     ? std::pair{0xC0U, 1}
                                       : c < 0x10000 ? std::pair{0xE0U, 2}
                                                     : std::pair{0xF0U, 3};
    // U+00E7 gives C0 | 3 = C3, then 80 | 27 = A7.
    text += static_cast<char>(lead | (c >> (6 * continuations)));
    for (int i = continuations - 1; i >= 0; --i) {
        text += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
    }
    return text;
}

} // namespace vaskor
