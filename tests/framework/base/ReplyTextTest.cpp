// SPDX-License-Identifier: MIT
// Values quoted in replies: shortened in the middle, within their room, never splitting a
// UTF-8 character; and failures rendered once at each edge, the 200-byte reply keeping the
// reason and its advice whole, the port first and "nada foi enviado" once at the end.

#include "framework/base/ReplyText.h"
#include "support/Utf8.h"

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

// A file name of 244 characters used to push the reason and "nada foi enviado" out of the
// reply; now the name gives way.
TEST(FailureReply, AQuotedValueGivesWayToTheReasonAndItsEnd) {
    const std::string name = std::string(240, 'n') + ".png";
    Failure failure =
        Refused("imagem.arquivo", "Arquivo de imagem ", Quoted{name}, " nao encontrado");
    EXPECT_TRUE(failure.Reply().starts_with("Arquivo de imagem nnn"));
    EXPECT_TRUE(failure.Reply().ends_with(".png nao encontrado; nada foi enviado"));
    failure.port = "COM1 (/dev/serial/by-id/" + std::string(150, 'u') + ")";
    failure.Append("; verifique o caminho do arquivo e as permissoes da pasta onde ele esta");
    const std::string reply = failure.Reply();
    EXPECT_LE(reply.size(), kReplyCapacity);
    EXPECT_TRUE(reply.starts_with("COM1 (/dev/")) << reply;
    EXPECT_TRUE(reply.ends_with("as permissoes da pasta onde ele esta; nada foi enviado")) << reply;
    EXPECT_TRUE(isUtf8(reply));
    // Whole where there is room: vaskor and the print service.
    EXPECT_NE(failure.Text().find(name), std::string::npos);
}

// A newline or ESC in a file name reached the reply, and a terminal that showed it, raw.
TEST(FailureReply, ControlBytesOfAQuotedValueAreEscapes) {
    const Failure failure =
        Refused("imagem.arquivo", "Arquivo de imagem ", Quoted{"a\nb\x1B[2Jc.png"}, " vazio");
    for (const std::string& text : {failure.Reply(), failure.Text(), failure.Reason()}) {
        EXPECT_EQ(text.find_first_of("\n\x1B"), std::string::npos) << text;
    }
    EXPECT_EQ(failure.Reason(), "Arquivo de imagem a\\nb\\x1B[2Jc.png vazio");
}

TEST(FailureReply, OnlyWhatWasRefusedBeforeAnyPortSaysNothingWasSent) {
    for (const auto& [failure, ends] :
         {std::pair{Refused("x", "dado ruim"), true},
          std::pair{SettingsWrong("x", "chave ruim"), true},
          std::pair{Unreachable("x", "cabo solto"), false},
          std::pair{NotReady("x", "parada"), false}, std::pair{Busy("x", "em uso"), false}}) {
        EXPECT_EQ(failure.Reply().ends_with("; nada foi enviado"), ends) << failure.Reply();
        EXPECT_EQ(failure.Text().ends_with("; nada foi enviado"), ends) << failure.Text();
    }
}

TEST(ItemsWithin, KeepsWhatFitsAndCountsTheRest) {
    const std::vector<std::string> items = {"altura 300 ajustada para 255",
                                            "largura 0 ajustada para 2",
                                            "posicao do texto -1 ajustada para 0"};
    EXPECT_EQ(ItemsWithin(items, 200), "altura 300 ajustada para 255, largura 0 ajustada para 2, "
                                       "posicao do texto -1 ajustada para 0");
    EXPECT_EQ(ItemsWithin(items, 70),
              "altura 300 ajustada para 255, largura 0 ajustada para 2 e mais 1");
    EXPECT_EQ(ItemsWithin(items, 10), "altura 300 ajustada para 255 e mais 2");
}

} // namespace
} // namespace vaskor
