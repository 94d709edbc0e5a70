// SPDX-License-Identifier: MIT
#pragma once
// The printer languages the library speaks, one row each, by the name a printer profile
// gives (Linguagem=escpos). A new language is a folder of its own and a row here.

#include "framework/receipt/PrinterLanguage.h"
#include "framework/settings/PrinterProfile.h"

#include <memory>
#include <span>
#include <string_view>

namespace vaskor {

struct LanguageRow {
    std::string_view name;
    std::unique_ptr<const receipt::PrinterLanguage> (*make)(const PrinterProfile& profile);
};

std::span<const LanguageRow> PrinterLanguages();

// The language of a profile whose Linguagem ProfileSettings took.
std::unique_ptr<const receipt::PrinterLanguage> LanguageOf(const PrinterProfile& profile);

} // namespace vaskor
