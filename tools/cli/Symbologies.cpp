#include "Symbologies.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vaskor::cli {

namespace {

// CODABAR brings its start and stop characters; the EAN and UPC samples leave the check
// digit to the printer.
constexpr std::array<SymbologySample, 9> kSymbologies{{
    {"CODABAR", Symbology::Codabar, "A123456789D"},
    {"CODE128", Symbology::Code128, "{BQuelbarn"},
    {"CODE39", Symbology::Code39, "1234567890"},
    {"CODE93", Symbology::Code93, "1234567890"},
    {"EAN13", Symbology::Ean13, "789123456789"},
    {"EAN8", Symbology::Ean8, "1234567"},
    {"ITF", Symbology::Itf, "1234567890"},
    {"UPCA", Symbology::UpcA, "12345678901"},
    {"UPCE", Symbology::UpcE, "123456"},
}};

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

std::span<const SymbologySample> Symbologies() {
    return kSymbologies;
}

std::optional<Symbology> SymbologyNamed(std::string_view name) {
    const std::string plain = plainName(name);
    const auto found = std::ranges::find_if(
        kSymbologies, [&](const SymbologySample& entry) { return plain == entry.name; });
    return found == kSymbologies.end() ? std::nullopt : std::optional(found->symbology);
}

std::string SymbologyNames() {
    std::string names;
    for (const SymbologySample& entry : kSymbologies) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    return names;
}

} // namespace vaskor::cli
