// SPDX-License-Identifier: MIT
#pragma once
// A QR Code drawn as a picture of dots, for printers that have no GS ( k: the very symbol
// the size rule of QrCode.h measures, so that what CheckQrCode takes fits the paper.

#include "framework/printer/Raster.h"

#include <string_view>

namespace vaskor {

struct QrPicture {
    int errorCorrection = 49; // 48..51
    int moduleSize = 3;       // dots of paper across a module
    int version = 1;          // as CheckQrCode gave it
    int left = 0;             // white dots before the quiet zone
};

// The symbol in QrModeOf the data, inside its quiet zone of kQrQuietModules, each module
// moduleSize dots across and, down, the data rows of the command that cover moduleSize dots
// of paper (the nearest whole number of them, at least one: ESC * 1 rows are three dots
// tall). Throws std::runtime_error when the symbol cannot be made, which CheckQrCode rules
// out short of running out of memory.
Raster DrawQrCode(std::string_view data, const QrPicture& picture, int dotsPerRow);

} // namespace vaskor
