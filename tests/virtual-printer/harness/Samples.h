// SPDX-License-Identifier: MIT
#pragma once
// The sample of each symbology (as the program's "Carregar Default" fills it) and what a
// barcode reader must read back from the paper, check digits included.

#include <string>
#include <vector>

namespace vaskor::vp::test {

enum class Reader { Zbar, ZXing };

struct SymbologySample {
    const char* name;
    int m;               // GS k m
    std::string data;    // as the program passes it to the library
    std::string decoded; // as the reader reports it
    Reader reader;
};

// zbar reads UPC-A and UPC-E as EAN-13; ZXing names them as they are.
inline const std::vector<SymbologySample> kBarcodeSamples = {
    {"CODABAR", 71, "A123456789D", "A123456789D", Reader::Zbar},
    {"CODE128", 73, "{BQuelbarn", "Quelbarn", Reader::Zbar},
    {"CODE39", 69, "1234567890", "1234567890", Reader::Zbar},
    {"CODE93", 72, "1234567890", "1234567890", Reader::Zbar},
    {"EAN13", 67, "789123456789", "7891234567895", Reader::Zbar},
    {"EAN8", 68, "1234567", "12345670", Reader::Zbar},
    {"ITF", 70, "1234567890", "1234567890", Reader::Zbar},
    {"UPCA", 65, "12345678901", "123456789012", Reader::ZXing},
    {"UPCE", 66, "123456", "01234565", Reader::ZXing},
};

// A CF-e-SAT QR payload of the usual shape: access key | date and time | amount |
// consumer CPF | signature (Base64), 421 characters in all.
inline std::string QrSample() {
    std::string signature;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 342; ++i) {
        signature += alphabet[(i * 7 + 3) % alphabet.size()];
    }
    return "35150812345678000190590000012340000123456781|20150815143015|6.05|12345678901|" +
           signature + "==";
}

} // namespace vaskor::vp::test
