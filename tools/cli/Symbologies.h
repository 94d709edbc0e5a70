#pragma once
// The linear symbologies by the names a user types, each with a sample the printer draws
// and a reader reads back (the test page prints them all).

#include "Barcodes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vaskor::cli {

struct SymbologySample {
    const char* name; // as typed: CODABAR, CODE128, ..., UPCE
    Symbology symbology;
    const char* sample;
};

std::span<const SymbologySample> Symbologies();

// Without regard to case, dashes and underscores: "ean-13", "UPC_A", "code128".
std::optional<Symbology> SymbologyNamed(std::string_view name);

// "CODABAR, CODE128, ..., UPCE", for messages.
std::string SymbologyNames();

} // namespace vaskor::cli
