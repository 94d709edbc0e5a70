// SPDX-License-Identifier: MIT
#pragma once
// The reply text of a call, as Vaskor_RetornoImpressora gives it: a short sentence that
// says what happened and what to do about it, in at most kReplyCapacity bytes of UTF-8.

#include "framework/base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor {

// Bytes of a reply, not counting its terminating NUL.
constexpr std::size_t kReplyCapacity = 200;
// How a refusal ends, when nothing reached the printer.
constexpr std::string_view kNothingSentNote = "; nada foi enviado";

// The longest start of text with at most maxLength bytes that does not end in the middle
// of a UTF-8 character.
std::string_view CutToFit(std::string_view text, std::size_t maxLength);

// A value the operator wrote, to be quoted in a reply: whole when it fits in maxLength
// bytes, else its start and its end around "…" (the end of a path names the device, the
// start where it lives), never splitting a UTF-8 character.
std::string ShortenForReply(std::string_view text, std::size_t maxLength = kValueInReply);

// A value from outside as a reply may show it: control bytes (a newline, ESC) as escapes,
// so that the reply stays one line and a terminal that shows it takes no command from it;
// for bytes that need not be text (what a device sent), every byte beyond ASCII and the
// backslash too.
enum class Escaped { Controls, BeyondAscii };
std::string ShownValue(std::string_view text, Escaped escaped = Escaped::Controls);

// "a, b ou c": the items of a list as a reply names them.
std::string ListInReply(const std::vector<std::string>& items);

// "a, b e mais 2": as many of the items as fit in room bytes, joined by ", ", and how many
// were left out; the first always.
std::string ItemsWithin(const std::vector<std::string>& items, std::size_t room);

// The reply of an operation the printer took: what was sent where, and the notes of what
// it could not print as asked, within the reply's 200 bytes.
class ReplyText {
  public:
    explicit ReplyText(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    // Another note, after "; ".
    ReplyText& Note(std::string_view note);
    // Room left for a note, its separator counted.
    std::size_t Room() const;

    bool operator==(const ReplyText&) const = default;

  private:
    std::string text_;
};

} // namespace vaskor
