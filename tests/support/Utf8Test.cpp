// SPDX-License-Identifier: MIT
// The one UTF-8 encoder against the one decoder and against known sequences.

#include "support/Utf8.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

TEST(Utf8, EncodesTheShortestSequenceOfEachLength) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'ç', "\xC3\xA7"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'€', "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // No sequence stands for these: the replacement character does.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& [codePoint, bytes] : cases) {
        EXPECT_EQ(EncodeUtf8(codePoint), bytes) << std::hex << static_cast<uint32_t>(codePoint);
    }
}

TEST(Utf8, EveryCharacterDecodesBackToItself) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::string text = EncodeUtf8(c);
        const Utf8Sequence decoded = DecodeUtf8(text);
        ASSERT_EQ(decoded.length, text.size()) << std::hex << static_cast<uint32_t>(c);
        ASSERT_EQ(decoded.codePoint, c);
    }
}

} // namespace
} // namespace vaskor
