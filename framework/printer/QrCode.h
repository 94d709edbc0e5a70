// SPDX-License-Identifier: MIT
#pragma once
// QR Code model 2: the symbol a printer will draw for the data, and the command that
// stores and prints it.

#include "framework/base/Result.h"
#include "framework/printer/PaperGeometry.h"

#include <string>
#include <string_view>

namespace vaskor {

enum class QrMode { Numeric, Alphanumeric, Bytes };

// The densest mode the whole data allows.
QrMode QrModeOf(std::string_view data);

// The smallest version (1 to 40) that holds the data at the error correction level (48 to
// 51: L, M, Q, H), in QrModeOf the data; 0 when even version 40 is too small, or for
// another level.
int QrVersion(std::string_view data, int errorCorrection);

// Modules of white a symbol needs on each side, which every width check counts.
inline constexpr int kQrQuietModules = 4;

// Error correction 48..51, module size 1..16, data within the capacity of the level, and
// a symbol no wider than the paper with its quiet zone: a printer drops a wider one without
// a word, so it is refused with the largest module size that fits. The symbol's version.
Result<int> CheckQrCode(int errorCorrection, int moduleSize, std::string_view data, int paperDots);

// Modules of kSmallestReadableQrModule dots (0.375 mm at 203 dpi) are the smallest a phone
// reads reliably off thermal paper.
constexpr int kSmallestReadableQrModule = 3;

// The module size for a symbol a receipt lays out itself: the smallest whose modules cover
// minimumModulesDots (the quiet zone apart), or the largest that fits the paper with its
// quiet zone when that one does not. Refused when no version holds the data, or when the
// largest size that fits is too small to read.
Result<int> QrModuleSizeFor(std::string_view data, int errorCorrection, const PaperGeometry& paper,
                            int minimumModulesDots);

// Dots across the symbol with its quiet zone at the module size; 0 when no version holds
// the data at the level.
int QrSymbolDots(std::string_view data, int errorCorrection, int moduleSize);

} // namespace vaskor
