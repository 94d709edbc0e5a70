// SPDX-License-Identifier: MIT
#pragma once
// The barcode and QR Code settings: the range the driver library takes, which it alone
// checks against (it brings a barcode value outside its range to the nearer end and
// refuses a QR Code value outside its range), and the value the window and vaskor start
// from.
//
// The window's fields keep the original program's first texts: "80", "1", "1", "0", "48"
// and "3". The library prints the width 1 as 2, so with those texts the window prints what
// vaskor prints when given no option.

#include <array>
#include <string_view>

namespace vaskor {

struct NumberSetting {
    int least;
    int most;
    int initial;
};

inline constexpr NumberSetting kBarHeight{1, 255, 80};         // dots
inline constexpr NumberSetting kModuleWidth{2, 6, 2};          // dots of the narrowest bar
inline constexpr NumberSetting kHriPosition{0, 3, 1};          // see kHriPositions
inline constexpr NumberSetting kHriFont{0, 1, 0};              // 0 font A, 1 font B
inline constexpr NumberSetting kQrErrorCorrection{48, 51, 48}; // see kQrLevels
inline constexpr NumberSetting kQrModuleSize{1, 16, 3};        // dots a side

// Where the human-readable text goes, by position number.
inline constexpr std::array<std::string_view, 4> kHriPositions{"none", "above", "below", "both"};

// The QR Code error correction levels, by their number less 48, with the share of the
// symbol each can restore.
struct QrLevel {
    char letter;
    int percent;
};
inline constexpr std::array<QrLevel, 4> kQrLevels{{{'L', 7}, {'M', 15}, {'Q', 25}, {'H', 30}}};

} // namespace vaskor
