// SPDX-License-Identifier: MIT
#include "framework/settings/PrinterLanguages.h"

#include "framework/escpos/Encoder.h"

#include <array>
#include <stdexcept>

namespace vaskor {

// Keeps a static table pairing each language name with the function that builds it; LanguageOf
// scans it and throws when no row matches exactly, so a profile must carry the table's own
// spelling of the name.
std::span<const LanguageRow> PrinterLanguages() {
    static constexpr std::array<LanguageRow, 1> kLanguages = {{
        {"escpos",
         [](const PrinterProfile& profile) -> std::unique_ptr<const receipt::PrinterLanguage> {
             return std::make_unique<escpos::Language>(profile, profile.escpos);
         }},
    }};
    return kLanguages;
}

std::unique_ptr<const receipt::PrinterLanguage> LanguageOf(const PrinterProfile& profile) {
    for (const LanguageRow& row : PrinterLanguages()) {
        if (row.name == profile.language) {
            return row.make(profile);
        }
    }
    throw std::logic_error("printer profile of no known language: " + profile.language);
}

} // namespace vaskor
