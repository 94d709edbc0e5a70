// SPDX-License-Identifier: MIT
#pragma once
// Short-hands for writing ESC/POS streams in tests.

#include <initializer_list>
#include <string>

namespace vaskor::vp::test {

// Builds printer commands as raw byte strings that can be joined with +. Bytes turns each integer
// into one char, zeros included, and the other helpers are written with it.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes += char(v);
    }
    return bytes;
}

// A 16-bit number as ESC/POS carries it, low byte first.
inline std::string Little(int value) {
    return Bytes({value & 0xFF, value >> 8 & 0xFF});
}

// The print position and area, in dots: ESC $, ESC \ (negative to the left), GS L, GS W.
inline std::string AbsolutePosition(int dots) {
    return Bytes({0x1B, '$'}) + Little(dots);
}
inline std::string RelativePosition(int dots) {
    return Bytes({0x1B, '\\'}) + Little(dots & 0xFFFF);
}
inline std::string LeftMargin(int dots) {
    return Bytes({0x1D, 'L'}) + Little(dots);
}
inline std::string PrintAreaWidth(int dots) {
    return Bytes({0x1D, 'W'}) + Little(dots);
}

// GS !, each 1..8.
inline std::string CharacterSize(int width, int height) {
    return Bytes({0x1D, '!', (width - 1) << 4 | (height - 1)});
}

inline std::string BarcodeB(int m, const std::string& data) {
    return Bytes({0x1D, 'k', m, int(data.size())}) + data;
}

inline std::string QrCode(const std::string& data, int moduleSize, int errorCorrection) {
    // The length counts the three bytes 0x31 0x50 0x30 before the data and goes low byte first:
    // 421 characters give 424, sent as 0xA8 0x01.
    const int stored = int(data.size()) + 3;
    return Bytes({0x1D, '(', 'k', 3, 0, 0x31, 0x43, moduleSize}) +
           Bytes({0x1D, '(', 'k', 3, 0, 0x31, 0x45, errorCorrection}) +
           Bytes({0x1D, '(', 'k', stored & 0xFF, stored >> 8, 0x31, 0x50, 0x30}) + data +
           Bytes({0x1D, '(', 'k', 3, 0, 0x31, 0x51, 0x30});
}

inline const std::string kFullCut = Bytes({0x1D, 'V', 65, 0});
inline const std::string kPartialCut = Bytes({0x1D, 'V', 66, 0});

} // namespace vaskor::vp::test
