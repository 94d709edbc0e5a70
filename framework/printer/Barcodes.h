// SPDX-License-Identifier: MIT
#pragma once
// Checks linear barcode data the way each symbology needs it and turns it into what the
// printer takes, so that data a printer would refuse, misprint or drop is never sent.

#include "framework/base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor {

// Values are the m of GS k function B.
enum class Symbology : uint8_t {
    UpcA = 65,
    UpcE = 66,
    Ean13 = 67,
    Ean8 = 68,
    Code39 = 69,
    Itf = 70,
    Codabar = 71,
    Code93 = 72,
    Code128 = 73,
};

const char* SymbologyName(Symbology symbology); // "UPC-A", "CODE128", ...

// How a printer draws the linear barcodes that follow: bar height, the narrowest bar and
// where the human-readable text goes.
struct BarcodeSetup {
    int height = 80;     // dots, 1..255
    int moduleWidth = 2; // 2..6
    int hriPosition = 0; // 0 none, 1 above, 2 below, 3 both
    int hriFont = 0;     // 0 A, 1 B

    bool operator==(const BarcodeSetup&) const = default;
};

struct LinearBarcode {
    std::string data; // what follows GS k m n
    int modules = 0;  // the symbol's width; for ITF, Code 39 and Codabar the widest a
                      // printer draws it, with wide bars three times the narrow ones
};

Result<LinearBarcode> EncodeBarcode(Symbology symbology, std::string_view data);

// A printer drops a symbol wider than the paper without a word: such a symbol is refused,
// and the reply names the widest module that fits.
Result<> CheckBarcodeFits(Symbology symbology, const LinearBarcode& barcode, int moduleWidth,
                          int paperDots);

// The data as a label beside the symbol shows it: without Code 128's code-set selectors
// and function codes ("{BQuelbarn" is "Quelbarn"), else as it is.
std::string DataAsPrinted(Symbology symbology, std::string_view data);

// The UPC-A digits (11, no check digit) that a 6-, 7- or 8-digit UPC-E number stands
// for; empty when the text is not such a number or its check digit is wrong.
std::string ExpandUpcE(std::string_view digits);

// The GS 1D setup with each value brought into the range printers take.
struct FittedSetup {
    BarcodeSetup setup;
    std::vector<std::string> adjustments; // "largura 1 ajustada para 2", ...
};
FittedSetup FitBarcodeSetup(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                            int32_t hriFont);

} // namespace vaskor
