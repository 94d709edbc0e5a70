// SPDX-License-Identifier: MIT
// Values quoted in replies: shortened in the middle, within their room, never splitting a
// UTF-8 character.

#include "ReplyText.h"
#include "Utf8.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

// Walks the text one character at a time. A decoded length of 0 marks bytes that are not valid
// UTF-8 and also stops the loop from standing still; empty text counts as valid.
bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = DecodeUtf8(text).length;
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

TEST(ShortenForReply, KeepsAValueThatFitsWhole) {
    EXPECT_EQ(ShortenForReply("/dev/ttyUSB0"), "/dev/ttyUSB0");
    // The default limit is inclusive: exactly kValueInReply bytes stay whole.
    EXPECT_EQ(ShortenForReply(std::string(kValueInReply, 'p')), std::string(kValueInReply, 'p'));
}

TEST(ShortenForReply, KeepsTheStartAndTheEndOfALongValue) {
    const std::string path = "/dev/serial/by-id/usb-" + std::string(100, 'x') + "-if00-port0";
    const std::string shown = ShortenForReply(path, 40);
    EXPECT_EQ(shown.size(), 40U);
    // The ellipsis takes 3 of the 40 bytes, leaving 18 for the start and 19 for the end.
    EXPECT_EQ(shown, "/dev/serial/by-id/…xxxxxxxx-if00-port0");
}

TEST(ShortenForReply, NeverSplitsACharacter) {
    // Two, three and four bytes a character, each cut at every room.
    for (const std::string character : {"\xC3\xA7", "\xE2\x82\xAC", "\xF0\x9F\x96\xA8"}) {
        std::string text;
        for (int i = 0; i < 50; ++i) {
            text += character + "a";
        }
        // Growing the room one byte at a time moves the cuts through the characters, so a cut that
        // ignored their boundaries would show up.
        for (std::size_t room = 4; room < 40; ++room) {
            const std::string shown = ShortenForReply(text, room);
            EXPECT_LE(shown.size(), room) << room;
            EXPECT_TRUE(isUtf8(shown)) << character << " in " << room << ": " << shown;
        }
    }
}

TEST(ShortenForReply, StaysWithinItsRoomForTextThatIsNotUtf8) {
    const std::string latin1(100, '\xE7'); // "ç" in Windows-1252
    EXPECT_EQ(ShortenForReply(latin1, 20).size(), 20U);
    const std::string continuations(100, '\x80');
    // With nothing but continuation bytes, a search for the start of a character finds none.
    EXPECT_LE(ShortenForReply(continuations, 20).size(), 20U);
    // Two bytes are less than the ellipsis itself needs.
    EXPECT_LE(ShortenForReply(latin1, 2).size(), 2U);
}

TEST(CutToFit, EndsBetweenCharacters) {
    EXPECT_EQ(CutToFit("abc", 5), "abc");
    EXPECT_EQ(CutToFit("ab\xC3\xA7", 3), "ab");
    EXPECT_EQ(CutToFit("ab\xC3\xA7", 4), "ab\xC3\xA7");
    // Five bytes would take three of the four-byte character, so the cut falls back to 2.
    EXPECT_EQ(CutToFit("ab\xF0\x9F\x96\xA8z", 5), "ab");
}

} // namespace
} // namespace vaskor
