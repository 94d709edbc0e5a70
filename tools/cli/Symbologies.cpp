// SPDX-License-Identifier: MIT
#include "tools/cli/Symbologies.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vaskor::cli {

namespace {

// Turns the name a user types for a linear barcode into a Symbology and lists the accepted names
// for messages, both from this one table, so a new row reaches the lookup and the list together.
// Each name must be capitals and digits without dashes or underscores, because a typed name is
// brought to that form before it is compared.
constexpr std::array<SymbologyEntry, 9> kSymbologies{{
    {"CODABAR", Symbology::Codabar},
    {"CODE128", Symbology::Code128},
    {"CODE39", Symbology::Code39},
    {"CODE93", Symbology::Code93},
    {"EAN13", Symbology::Ean13},
    {"EAN8", Symbology::Ean8},
    {"ITF", Symbology::Itf},
    {"UPCA", Symbology::UpcA},
    {"UPCE", Symbology::UpcE},
}};

// Drops dashes and underscores and raises the rest: "ean-13" becomes "EAN13". Other characters,
// spaces included, stay, so "ean 13" matches nothing.
std::string plainName(std::string_view name) {
    std::string plain;
    for (const char c : name) {
        if (c != '-' && c != '_') {
            plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return plain;
}

} // namespace

std::span<const SymbologyEntry> Symbologies() {
    return kSymbologies;
}

std::optional<Symbology> SymbologyNamed(std::string_view name) {
    const std::string plain = plainName(name);
    const auto found = std::ranges::find_if(
        kSymbologies, [&](const SymbologyEntry& entry) { return plain == entry.name; });
    return found == kSymbologies.end() ? std::nullopt : std::optional(found->symbology);
}

std::string SymbologyNames() {
    std::string names;
    for (const SymbologyEntry& entry : kSymbologies) {
        // The separator goes before every name but the first, which leaves no trailing comma.
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    return names;
}

} // namespace vaskor::cli
