// SPDX-License-Identifier: MIT
#include "framework/fiscal/xml/XmlText.h"

#include "support/Utf8.h"

#include <algorithm>

namespace vaskor::xml {

namespace {

// Cleans and measures text character by character. CleanText decodes one UTF-8 sequence at a time,
// falls back to Latin-1 for a byte that does not decode, and replaces control characters. The
// other functions collect an element's text, trim it, count its characters or reduce it to ASCII.
// CharacterCount looks only at lead bytes and does not validate, so it relies on text that is
// already valid UTF-8.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// A byte that is not part of a UTF-8 character is read as Latin-1: one byte, one
// character, so it takes the one cell the width checks count for it.
void appendLatin1(std::string& out, unsigned char byte) {
    // 0x80 to 0x9F are control codes in Latin-1, so they must not come back in as characters; 0xE9
    // becomes the two bytes of U+00E9.
    if (byte < 0xA0) {
        out += '?';
        return;
    }
    out += EncodeUtf8(byte);
}

bool isPrintableAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool startsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// U+00C0 to U+00FF without their accents.
constexpr std::string_view kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";

} // namespace

std::string CleanText(std::string_view text, LineBreaks lineBreaks) {
    const char lineBreak = lineBreaks == LineBreaks::Keep ? '\n' : ' ';
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Most of a fiscal document's text is plain ASCII, taken as it is a run at a time.
        const auto run = std::find_if_not(text.begin() + i, text.end(), isPrintableAscii);
        out.append(text.begin() + i, run);
        i = static_cast<size_t>(run - text.begin());
        if (i == text.size()) {
            break;
        }
        const Utf8Sequence sequence = DecodeUtf8(text.substr(i));
        if (sequence.length == 0) {
            appendLatin1(out, static_cast<unsigned char>(text[i++]));
            continue;
        }
        const char32_t c = sequence.codePoint;
        const bool crBeforeLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (c == '\r' || c == '\n') {
            if (!crBeforeLf) {
                out += lineBreak;
            }
        } else if (isControl(c)) {
            out += ' ';
        } else {
            out.append(text.substr(i, sequence.length));
        }
        i += sequence.length;
    }
    return out;
}

// The result is a view into the caller's text and lives no longer than it; text made only of
// blanks gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

std::string ElementText(pugi::xml_node element) {
    std::string text = element.value();
    // Text is kept in the element itself (parse_embed_pcdata) unless it has children.
    if (!element.first_child()) {
        return text;
    }
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

size_t CharacterCount(std::string_view utf8) {
    return static_cast<size_t>(std::ranges::count_if(utf8, startsCharacter));
}

std::string AsciiApproximation(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Sequence sequence = DecodeUtf8(utf8.substr(i));
        const char32_t c = sequence.length == 0 ? U'?' : sequence.codePoint;
        // An undecodable byte has length 0 but still moves on by one, or the loop would never end.
        i += std::max<size_t>(sequence.length, 1);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c >= 0xC0 && c <= 0xFF) {
            // U+00E9 is entry 0xE9 - 0xC0 = 41, an 'e'. Each entry is a single letter, so the
            // character count stays the same.
            out += kLatin1Letters[c - 0xC0];
        } else {
            // Control characters, tabs and line breaks among them, become a space rather than '?'.
            out += isControl(c) ? ' ' : '?';
        }
    }
    return out;
}

} // namespace vaskor::xml
