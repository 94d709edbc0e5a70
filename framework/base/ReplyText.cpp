// SPDX-License-Identifier: MIT
#include "ReplyText.h"

namespace vaskor {

namespace {

constexpr std::string_view kEllipsis = "…";

// A UTF-8 character has at most three bytes after its first; text that is not UTF-8
// (a Windows-1252 file name) is cut where it would be anyway.
constexpr std::size_t kMostContinuationBytes = 3;

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The end of text from the first character that starts within its last maxLength bytes.
std::string_view lastFitting(std::string_view text, std::size_t maxLength) {
    std::size_t start = text.size() - maxLength;
    for (std::size_t skipped = 0;
         skipped < kMostContinuationBytes && start < text.size() && isContinuation(text[start]);
         ++skipped) {
        ++start;
    }
    return text.substr(start);
}

} // namespace

std::string_view CutToFit(std::string_view text, std::size_t maxLength) {
    if (text.size() <= maxLength) {
        return text;
    }
    std::size_t length = maxLength;
    for (std::size_t skipped = 0;
         skipped < kMostContinuationBytes && length > 0 && isContinuation(text[length]);
         ++skipped) {
        --length;
    }
    return text.substr(0, length);
}

std::string ShortenForReply(std::string_view text, std::size_t maxLength) {
    if (text.size() <= maxLength || maxLength <= kEllipsis.size()) {
        return std::string(CutToFit(text, maxLength));
    }
    const std::size_t room = maxLength - kEllipsis.size();
    const std::size_t endLength = (room + 1) / 2;
    return std::string(CutToFit(text, room - endLength)) + std::string(kEllipsis) +
           std::string(lastFitting(text, endLength));
}

} // namespace vaskor
