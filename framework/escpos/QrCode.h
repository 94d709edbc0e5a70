#pragma once
// QR Code model 2: the symbol a printer will draw for the data, and the command that
// stores and prints it.

#include "Result.h"

#include <string>
#include <string_view>

namespace vaskor {

// The smallest version (1 to 40) that holds the data at the error correction level (48 to
// 51: L, M, Q, H), in the densest mode the whole data allows (numeric, alphanumeric or
// bytes); 0 when even version 40 is too small.
int QrVersion(std::string_view data, int errorCorrection);

// Error correction 48..51, module size 1..16, data within the capacity of the level, and
// a symbol no wider than the paper with its quiet zone: a printer drops a wider one without
// a word, so it is refused with the largest module size that fits.
Result<std::string> EncodeQrCode(int errorCorrection, int moduleSize, std::string_view data,
                                 int paperDots);

} // namespace vaskor
