#pragma once
// Checks barcode data the way each symbology needs it and turns it into the printer's
// command, so that data a printer would refuse or misprint is never sent.

#include "EscPos.h"

#include <cstdint>
#include <string>
#include <string_view>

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

struct EncodedBarcode {
    bool ok = false;
    std::string command; // the bytes to send, when ok
    std::string erro;    // why the data was refused, when not ok
};

EncodedBarcode EncodeBarcode(Symbology symbology, std::string_view data);

// QR Code model 2. errorCorrection 48..51 (L, M, Q, H), moduleSize 1..16, and data within
// the capacity of the level in the densest mode the data allows.
EncodedBarcode EncodeQrCode(int errorCorrection, int moduleSize, std::string_view data);

// The UPC-A digits (11, no check digit) that a 6-, 7- or 8-digit UPC-E number stands
// for; empty when the text is not such a number or its check digit is wrong.
std::string ExpandUpcE(std::string_view digits);

// The GS 1D setup with each value brought into the range printers take.
struct FittedSetup {
    escpos::BarcodeSetup setup;
    std::string adjustments; // "largura 1 ajustada para 2", ...; empty when none
};
FittedSetup FitBarcodeSetup(int32_t height, int32_t moduleWidth, int32_t hriPosition,
                            int32_t hriFont);

} // namespace vaskor
