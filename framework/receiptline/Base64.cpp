// SPDX-License-Identifier: MIT
#include "Base64.h"

namespace vaskor::receiptline {

namespace {

// Decodes Base64 text into bytes: each character that is not white space becomes a six-bit value,
// and a byte goes out whenever eight bits have gathered, while a bad character gives nullopt.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+' || c == '/') {
        return c == '+' ? 62 : 63;
    }
    return -1;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = sextet(c);
        // A data character after padding is refused like one outside the alphabet.
        if (value < 0 || padding > 0) {
            return std::nullopt;
        }
        // "QQ" is 16 and 16: the bits become 1040 with 12 held, then 1040 >> 4 gives 65, 'A'.
        bits = (bits << 6) | unsigned(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += char((bits >> held) & 0xFF);
        }
    }
    // A lone sextet at the end carries no whole byte; padding beyond a group is no Base64.
    if (held == 6 || padding > 2) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace vaskor::receiptline
