// SPDX-License-Identifier: MIT
#include "framework/receipt/TextFitting.h"

namespace vaskor::receipt {

namespace {

// Fits UTF-8 text to a number of columns by counting the bytes that start a character, which are
// those not of the form 10xxxxxx. Wrap is the base: PackParts, LabelAndValue and AlignRight pass
// text through it and rely on getting at least one line, none wider than the width. The width must
// be at least 1, since Wrap advances only by what it cuts off.
bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Byte offset where column `column` starts (or the end of the text).
size_t offsetOfColumn(std::string_view text, size_t column) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The column is counted only on a starting byte. In "aéb" column 2 is found at byte 3,
        // because é takes two bytes.
        if (startsCharacter(text[i]) && columns++ == column) {
            return i;
        }
    }
    return text.size();
}

std::string_view trimRight(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trimLeft(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// The byte offset of the space where a too-long text breaks: the last space within
// the line that has something printable before it, or npos when a word must be split.
size_t breakPoint(std::string_view text, size_t width) {
    const size_t limit = offsetOfColumn(text, width);
    const size_t firstVisible = text.find_first_not_of(' ');
    // The search includes the limit itself, so a word that ends in the last column stays whole:
    // "abcd ef" at width 4 breaks at byte 4.
    const size_t space = text.rfind(' ', limit);
    // A space in the leading indentation is no break, as it would put out a blank line before the
    // word.
    if (space == std::string_view::npos || space <= firstVisible) {
        return std::string_view::npos;
    }
    return space;
}

bool fitsBeside(std::string_view line, std::string_view tail, size_t width) {
    // The 1 keeps at least one space between the two: widths 5 and 4 need 10 columns.
    return Width(line) + 1 + Width(tail) <= width;
}

void padToRightEdge(std::string& line, std::string_view tail, size_t width) {
    // The subtraction is unsigned, so fitsBeside must have held first or the count would wrap to a
    // huge one.
    line += std::string(width - Width(line) - Width(tail), ' ');
    line += tail;
}

void appendAll(std::vector<std::string>& lines, std::vector<std::string> more) {
    for (std::string& line : more) {
        lines.push_back(std::move(line));
    }
}

} // namespace

size_t Width(std::string_view text) {
    size_t columns = 0;
    for (char c : text) {
        columns += startsCharacter(c);
    }
    return columns;
}

std::vector<std::string> Wrap(std::string_view text, size_t width) {
    std::vector<std::string> lines;
    // Trailing spaces go first, so that they cannot push a fitting text onto a second line.
    text = trimRight(text);
    // Wider than a line when something starts after its last column; measuring only that
    // far keeps a huge unbroken text linear.
    while (offsetOfColumn(text, width) < text.size()) {
        const size_t space = breakPoint(text, width);
        if (space == std::string_view::npos) {
            const size_t cut = offsetOfColumn(text, width);
            lines.emplace_back(text.substr(0, cut));
            text = text.substr(cut);
        } else {
            // Spaces on both sides of the break are dropped: "ab  cd" at width 4 breaks at the
            // second space and gives "ab" and "cd".
            lines.emplace_back(trimRight(text.substr(0, space)));
            text = trimLeft(text.substr(space));
        }
    }
    // The second test gives an empty text its one line, which the callers of back() need.
    if (!text.empty() || lines.empty()) {
        lines.emplace_back(text);
    }
    return lines;
}

std::vector<std::string> PackParts(const std::vector<std::string>& parts,
                                   std::string_view separator, size_t width) {
    std::vector<std::string> lines;
    std::string current;
    for (const std::string& part : parts) {
        if (!current.empty() && Width(current) + Width(separator) + Width(part) <= width) {
            current += std::string(separator) + part;
            continue;
        }
        if (!current.empty()) {
            lines.push_back(current);
        }
        std::vector<std::string> pieces = Wrap(part, width);
        // The last piece stays open for the next part: "abcdef" and "g" at width 4, joined by a
        // space, give "abcd" and "ef g".
        current = pieces.back();
        pieces.pop_back();
        appendAll(lines, std::move(pieces));
    }
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

std::vector<std::string> LabelAndValue(std::string_view label, std::string_view value,
                                       size_t width) {
    std::vector<std::string> lines = Wrap(label, width);
    if (fitsBeside(lines.back(), value, width)) {
        padToRightEdge(lines.back(), value, width);
    } else {
        appendAll(lines, AlignRight(value, width));
    }
    return lines;
}

std::vector<std::string> AlignRight(std::string_view text, size_t width) {
    std::vector<std::string> lines = Wrap(text, width);
    for (std::string& line : lines) {
        // Wrap leaves no line wider than the width, so this unsigned difference cannot wrap.
        line.insert(0, width - Width(line), ' ');
    }
    return lines;
}

std::string JoinPresent(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (const std::string& part : parts) {
        if (!part.empty()) {
            // An empty result means that no part has been added yet, so leading empty parts bring
            // no separator.
            result += (result.empty() ? "" : std::string(separator)) + part;
        }
    }
    return result;
}

} // namespace vaskor::receipt
