// SPDX-License-Identifier: MIT
#include "framework/receiptline/UnicodeText.h"

#include "support/Utf8.h"

#include <uninorm.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace vaskor::receiptline {

// Decodes UTF-8 into code points, composes them, tests them for white space and encodes them back.
// Decoding stops at the first malformed sequence and drops what it had read, so badLine must be
// looked at before text: empty text with badLine 0 is simply empty input. NormaliseNfc relies on
// text that passed that check.
Decoded DecodeText(std::string_view utf8) {
    Decoded decoded;
    int line = 1;
    while (!utf8.empty()) {
        const Utf8Sequence sequence = DecodeUtf8(utf8);
        // A malformed sequence has length 0; going on would remove nothing and loop for ever.
        if (sequence.length == 0) {
            return {{}, line};
        }
        line += sequence.codePoint == U'\n' ? 1 : 0;
        decoded.text += sequence.codePoint;
        utf8.remove_prefix(sequence.length);
    }
    return decoded;
}

std::u32string NormaliseNfc(const std::u32string& text) {
    size_t length = 0;
    const auto* source = reinterpret_cast<const uint32_t*>(text.data());
    // With no result buffer passed in, libunistring allocates one with malloc, hence free as the
    // deleter.
    std::unique_ptr<uint32_t, decltype(&std::free)> normal(
        u32_normalize(UNINORM_NFC, source, text.size(), nullptr, &length), &std::free);
    if (!normal) {
        // Only memory runs out here: the text is valid.
        throw std::bad_alloc();
    }
    return std::u32string(reinterpret_cast<const char32_t*>(normal.get()), length);
}

bool IsWhiteSpace(char32_t character) {
    switch (character) {
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U' ':
    case U'\u00A0':
    case U'\u1680':
    case U'\u2028':
    case U'\u2029':
    case U'\u202F':
    case U'\u205F':
    case U'\u3000':
    case U'\uFEFF':
        return true;
    default:
        return character >= U'\u2000' && character <= U'\u200A';
    }
}

std::string ToUtf8(std::u32string_view text) {
    std::string utf8;
    for (const char32_t character : text) {
        utf8 += EncodeUtf8(character);
    }
    return utf8;
}

} // namespace vaskor::receiptline
