// SPDX-License-Identifier: MIT
#include "support/Base64.h"

#include <array>
#include <cstdint>

namespace vaskor {

namespace {

// A character's position is its 6-bit value; the encoder indexes this string and the decoding
// table is built from it.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of the alphabet, with -1 for every other byte, "=" included, so padding left inside
// a text is refused like any stray character.
constexpr std::array<int8_t, 256> kValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return values;
}();

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            kept += c;
        }
    }
    return kept;
}

std::optional<std::string> decodeInOnePiece(std::string_view text) {
    // Padding is removed only when it completes a group of four: "QQ==" becomes "QQ", while "QQ="
    // keeps its "=" and is refused below.
    if (text.size() % 4 == 0 && text.ends_with("==")) {
        text.remove_suffix(2);
    } else if (text.size() % 4 == 0 && text.ends_with('=')) {
        text.remove_suffix(1);
    }
    // One character over a whole group carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (unsigned char c : text) {
        const int8_t value = kValues[c];
        if (value < 0) {
            return std::nullopt;
        }
        // Bits already written out may fall off the top; at most 12 are pending at once.
        bits = bits << 6 | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // "QQ" gives "A" with four zero bits over, but "QR" leaves 0001 and is refused.
    if ((bits & ((1u << count) - 1)) != 0) {
        return std::nullopt; // the last character carries bits no byte holds
    }
    return bytes;
}

} // namespace

std::optional<std::string> DecodeBase64(std::string_view text, Blanks blanks) {
    return blanks == Blanks::Skipped ? decodeInOnePiece(withoutBlanks(text))
                                     : decodeInOnePiece(text);
}

std::string EncodeBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The unsigned cast stops bytes from 0x80 up from spreading sign bits over the group. A
        // lone "A" makes 0x410000, written as "QQ==".
        uint32_t value = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) {
            value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            value |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text += kAlphabet[(value >> 18) & 0x3F];
        text += kAlphabet[(value >> 12) & 0x3F];
        text += left > 1 ? kAlphabet[(value >> 6) & 0x3F] : '=';
        text += left > 2 ? kAlphabet[value & 0x3F] : '=';
    }
    return text;
}

} // namespace vaskor
