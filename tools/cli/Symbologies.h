// SPDX-License-Identifier: MIT
#pragma once
// The linear symbologies by the names a user types; their samples are the window's
// (BarcodeSamples.h), which the test page prints.

#include "framework/printer/Barcodes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vaskor::cli {

struct SymbologyEntry {
    std::string_view name; // as typed: CODABAR, CODE128, ..., UPCE
    Symbology symbology;
};

std::span<const SymbologyEntry> Symbologies();

// Without regard to case, dashes and underscores: "ean-13", "UPC_A", "code128".
std::optional<Symbology> SymbologyNamed(std::string_view name);

// "CODABAR, CODE128, ..., UPCE", for messages.
std::string SymbologyNames();

} // namespace vaskor::cli
