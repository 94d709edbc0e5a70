/*
 * Turns raw field bytes into printable UTF-8 by decoding one sequence at a time: undecodable bytes
 * go through the Latin-1 fallback, control characters become blanks or line breaks, and the rest
 * is copied unchanged.
 */
#include "TextCleaning.h"

#include "Utf8.h"

namespace vaskor::receipt {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

void appendLatin1(std::string& out, unsigned char byte) {
    // Latin-1 has no printable character from 0x80 to 0x9F, while 0xA0 and above equal their
    // Unicode code points.
    if (byte < 0xA0) {
        out += '?';
        return;
    }
    out += EncodeUtf8(byte);
}

} // namespace

std::string CleanText(std::string_view text, LineBreaks lineBreaks) {
    const char lineBreak = lineBreaks == LineBreaks::Keep ? '\n' : ' ';
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = DecodeUtf8(text.substr(i));
        if (sequence.length == 0) {
            appendLatin1(out, static_cast<unsigned char>(text[i++]));
            continue;
        }
        const char32_t c = sequence.codePoint;
        // The CR of a pair adds nothing, and the LF on the next pass writes the one break.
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

std::string_view TrimBlanks(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

} // namespace vaskor::receipt
