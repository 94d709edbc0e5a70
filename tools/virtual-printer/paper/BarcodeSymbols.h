// SPDX-License-Identifier: MIT
#pragma once
// Barcodes and QR Code as the printer receives them (GS k, GS ( k), encoded into a grid
// of modules that the paper renderer draws at the chosen module width: by zint, apart
// from Code 128.

#include "framework/base/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::vp {

struct SymbolModules {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> dark; // rows * columns, 1 = bar
    std::string humanReadable; // UTF-8, check digits included
    bool IsDark(int row, int column) const { return dark[std::size_t(row) * columns + column]; }
};

// GS k m (function B numbering, 65..73); refused with the reason a printer would not draw
// the data.
Result<SymbolModules> EncodeBarcode(int m, std::string_view data);
// QR Code model 2; errorCorrection is the GS ( k value, 48 (L) to 51 (H).
Result<SymbolModules> EncodeQrCode(std::string_view data, int errorCorrection);

// "CODE128", or "m=NN" for a symbology this printer does not know.
std::string SymbologyName(int m);

// UPC-A form (11 or 12 digits) compressed to number system + six UPC-E digits;
// nothing when the number cannot be compressed.
std::optional<std::string> CompressUpcA(std::string_view digits);

} // namespace vaskor::vp
