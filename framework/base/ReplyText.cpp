// SPDX-License-Identifier: MIT
#include "framework/base/ReplyText.h"

#include <algorithm>

namespace vaskor {

namespace {

constexpr std::string_view kEllipsis = "…";

// A failure's reason names the path again and ends in what to do, so the label takes only
// the room the reason leaves, but keeps the port's name and the end of its path.
constexpr std::size_t kLeastLabelInReply = 24;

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

// The sentence with each quoted value as shown shows it.
template <typename Show> std::string filledIn(const Failure& failure, Show show) {
    std::string text;
    for (std::size_t at = 0; at < failure.reason.size(); ++at) {
        if (failure.reason[at] == Failure::kQuotedMark && at + 1 < failure.reason.size()) {
            const std::size_t index = static_cast<std::size_t>(failure.reason[++at] - '0');
            text += index < failure.quoted.size() ? show(failure.quoted[index]) : std::string();
        } else {
            text += failure.reason[at];
        }
    }
    return text;
}

std::string withEnd(const Failure& failure, std::string text) {
    return failure.NothingSent() ? text + std::string(kNothingSentNote) : text;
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

std::string ShownValue(std::string_view text, Escaped escaped) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool asciiOnly = escaped == Escaped::BeyondAscii;
    std::string shown;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (code < 0x20 || code == 0x7F || (asciiOnly && (code > 0x7F || c == '\\'))) {
            shown += std::string("\\x") + kHex[code >> 4] + kHex[code & 0x0F];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string ListInReply(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == items.size() ? " ou " : ", ") + items[i];
    }
    return list;
}

std::string ItemsWithin(const std::vector<std::string>& items, std::size_t room) {
    std::string listed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string next = (i == 0 ? "" : ", ") + items[i];
        const std::size_t left = items.size() - i - 1;
        const std::string rest = left == 0 ? "" : " e mais " + std::to_string(left);
        if (i > 0 && listed.size() + next.size() + rest.size() > room) {
            return listed + " e mais " + std::to_string(items.size() - i);
        }
        listed += next;
    }
    return listed;
}

std::string Failure::Reason() const {
    return filledIn(*this, [](const Quoted& quoted) {
        return ShortenForReply(ShownValue(quoted.value), quoted.mostInReply);
    });
}

namespace {

// Fewer bytes than this of a quoted value tell the operator nothing more.
constexpr std::size_t kLeastValueInReply = 12;

std::string labelled(const Failure& failure, const std::string& rest) {
    if (failure.port.empty()) {
        return rest;
    }
    const std::size_t used = rest.size() + 2;
    const std::size_t room = kReplyCapacity > used ? kReplyCapacity - used : 0;
    return ShortenForReply(ShownValue(failure.port), std::max(room, kLeastLabelInReply)) + ": " +
           rest;
}

} // namespace

// The quoted values give way, the longest first, until the reason and its advice fit whole.
std::string Failure::Reply() const {
    Failure fitted = *this;
    for (;;) {
        const std::string reply = labelled(fitted, withEnd(fitted, fitted.Reason()));
        const auto longest = std::ranges::max_element(fitted.quoted, {}, [](const Quoted& quoted) {
            return std::min(quoted.mostInReply, ShownValue(quoted.value).size());
        });
        if (reply.size() <= kReplyCapacity || longest == fitted.quoted.end() ||
            longest->mostInReply <= kLeastValueInReply) {
            return std::string(CutToFit(reply, kReplyCapacity));
        }
        const std::size_t over = reply.size() - kReplyCapacity;
        const std::size_t shown = std::min(longest->mostInReply, ShownValue(longest->value).size());
        longest->mostInReply =
            shown > over + kLeastValueInReply ? shown - over : kLeastValueInReply;
    }
}

std::string Failure::Text() const {
    const std::string rest = withEnd(*this, WholeReason());
    return port.empty() ? rest : ShownValue(port) + ": " + rest;
}

std::string Failure::WholeReason() const {
    return filledIn(*this, [](const Quoted& quoted) { return ShownValue(quoted.value); });
}

Failure& Failure::Append(std::string_view text) {
    reason += text;
    return *this;
}

ReplyText& ReplyText::Note(std::string_view note) {
    text_ += "; ";
    text_ += note;
    return *this;
}

std::size_t ReplyText::Room() const {
    const std::size_t used = text_.size() + 2;
    return used < kReplyCapacity ? kReplyCapacity - used : 0;
}

} // namespace vaskor
