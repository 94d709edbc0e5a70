// SPDX-License-Identifier: MIT
#pragma once
// What a family of ESC/POS printers speaks where families differ: the numbers of its code
// tables, whether it draws QR Codes itself, its image command, its drawer pulse, its
// cutter and whether it answers status queries. The values come from the profiles' data
// file and VASKOR.INI (settings/ProfileSettings); each member's default is what the library
// sends without a profile, which is the epson profile.

#include "CodeTables.h"
#include "EscPos.h"
#include "ImageCommands.h"
#include "Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace vaskor {

enum class QrCodeMethod : uint8_t {
    Native,  // GS ( k: the printer draws the symbol
    Picture, // the library draws it and prints it through the image command
};

// What the printer's cutter can do.
enum class Cutter : uint8_t { FullAndPartial, FullOnly, PartialOnly, None };

struct PrinterProfile {
    std::string name = "epson";
    std::string description;
    std::optional<int> dots;    // PontosLinha the profile gives; the settings decide the paper
    std::optional<int> columns; // Colunas the profile gives
    TableNumbers tables;
    QrCodeMethod qrCode = QrCodeMethod::Native;
    escpos::ImageEncoding image;
    escpos::DrawerKick drawer;
    Cutter cutter = Cutter::FullAndPartial;
    bool answersStatus = true; // DLE EOT

    bool operator==(const PrinterProfile&) const = default;
};

// The cut a printer makes when asked for one: the kind asked where its cutter has it, the
// other kind where it has only that, none without a cutter.
std::optional<escpos::CutKind> CutMade(Cutter cutter, escpos::CutKind asked);

// The bytes of that cut; without a cutter, a feed that brings the last line to the tear bar.
std::string CutCommands(Cutter cutter, escpos::CutKind asked);

// FS . and ESC t with the printer's number of the table (one it has: see
// TableNumbers::Serving).
std::string SelectTable(const TableNumbers& tables, CodeTable table);

// A QR Code as the printer prints it: GS ( k, or where it has none, a picture drawn by the
// library through its image command, each module moduleSize dots with the quiet zone, from
// the left margin or centred on the paper. Both are refused as CheckQrCode refuses.
Result<std::string> QrCodeCommands(const PrinterProfile& printer, int errorCorrection,
                                   int moduleSize, std::string_view data, int paperDots,
                                   bool centred);

} // namespace vaskor
