// SPDX-License-Identifier: MIT
#pragma once
// The reply text of a call, as Vaskor_RetornoImpressora gives it: a short sentence that
// says what happened and what to do about it, in at most kReplyCapacity bytes of UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace vaskor {

// Bytes of a reply, not counting its terminating NUL.
constexpr std::size_t kReplyCapacity = 200;

// The most bytes a value the operator wrote (a device or file path, a host, a queue)
// takes in the reason of a reply: a reason may name a path twice and still has to end in
// what to do, after the port's label.
constexpr std::size_t kValueInReply = 48;

// The longest start of text with at most maxLength bytes that does not end in the middle
// of a UTF-8 character.
std::string_view CutToFit(std::string_view text, std::size_t maxLength);

// A value the operator wrote, to be quoted in a reply: whole when it fits in maxLength
// bytes, else its start and its end around "…" (the end of a path names the device, the
// start where it lives), never splitting a UTF-8 character.
std::string ShortenForReply(std::string_view text, std::size_t maxLength = kValueInReply);

} // namespace vaskor
