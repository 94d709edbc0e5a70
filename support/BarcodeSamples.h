// SPDX-License-Identifier: MIT
#pragma once
// The barcode samples of the window's "Carregar Default" and of vaskor's test page: data
// each symbology carries that the printer draws and a reader reads back.

#include <string>
#include <string_view>

namespace vaskor {

struct BarcodeSample {
    std::string_view name; // as the window and vaskor name the symbology: CODABAR, ..., UPCE
    std::string_view data;
};

// The sample of the linear symbology of that name; empty for any other name.
std::string_view LinearBarcodeSample(std::string_view name);

// A CF-e-SAT QR payload, 421 characters: access key, emission date-time, amount,
// consumer's CPF and the Base64 signature, joined by "|".
std::string QrCodeSample();

} // namespace vaskor
