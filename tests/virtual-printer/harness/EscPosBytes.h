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
