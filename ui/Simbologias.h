// SPDX-License-Identifier: MIT
#pragma once
// The barcode symbologies of the window's radio group, by item index: the driver entry
// point that prints each one and the sample "Carregar Default" puts in the data box.

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int kIndiceQRCode = 7;

struct Simbologia {
    const char* nome;                      // the item's caption: CODABAR, ..., UPCE
    const char* pontoDeEntrada;            // also the title printed in a box above the barcode
    int32_t (*imprime)(const char* dados); // null for QR Code, which takes two more numbers
};

// The row of an item index, or nothing for an index outside the list (-1 included).
std::optional<Simbologia> SimbologiaDoIndice(int indice);

// The sample both programs print for the symbology (see BarcodeSamples.h).
std::string AmostraDe(const Simbologia& simbologia);
