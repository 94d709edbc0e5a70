// SPDX-License-Identifier: MIT
#pragma once
// What a family of printers speaks where families differ: the language, the traits every
// language has (code-table numbers, QR Codes drawn by the printer or as pictures, the
// cutter, status answers) and what is its language's own (for ESC/POS, the image command
// and the drawer pulse). The values come from the profiles' data file and VASKOR.INI
// (ProfileSettings); each member's default is what the library sends without a profile,
// which is the epson profile.

#include "framework/escpos/Dialect.h"
#include "framework/printer/PrinterTraits.h"

#include <optional>
#include <string>

namespace vaskor {

struct PrinterProfile : PrinterTraits {
    std::string name = "epson";
    std::string description;
    std::optional<int> dots;         // PontosLinha the profile gives; the settings decide the paper
    std::optional<int> columns;      // Colunas the profile gives
    std::string language = "escpos"; // Linguagem: a name of PrinterLanguages
    escpos::Dialect escpos;

    bool operator==(const PrinterProfile&) const = default;
};

} // namespace vaskor
