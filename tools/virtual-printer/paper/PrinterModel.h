// SPDX-License-Identifier: MIT
#pragma once
// The printer the virtual printer plays: the code tables it has, by ESC t number, and the
// commands it knows. Without a profile it knows every command it can draw; with one it
// plays that family of the driver library's profiles' data file (support/printer-profiles.ini),
// read here on its own terms, so that what the library makes of the file is put to the test.

#include "framework/base/Result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::vp {

enum class CutterKind { FullAndPartial, FullOnly, PartialOnly, None };

struct PrinterModel {
    std::string profile; // empty: no profile
    // ESC t numbers and the glibc iconv names of their tables.
    std::map<int, std::string> codeTables;
    bool qrCode = true;      // GS ( k
    bool rasterImage = true; // GS v 0
    bool graphics = true;    // GS ( L, GS 8 L
    bool columns24 = true;   // ESC * 32, 33
    bool columns8 = true;    // ESC * 0, 1
    CutterKind cutter = CutterKind::FullAndPartial;
    std::optional<int> paperWidth; // PontosLinha of the profile

    // Every table this printer can read without a profile: PC437, Katakana, PC850, PC860,
    // PC863, PC865, Windows-1252 and PC858 at Epson's numbers.
    static PrinterModel Default();
};

// The names of the profiles the data file holds, in its order.
std::vector<std::string> ProfilesToPlay();

// The model of a profile (its name in any case); refused for a name the data file does not
// hold or a value of it this printer cannot play.
Result<PrinterModel> ModelOfProfile(std::string_view name);

} // namespace vaskor::vp
