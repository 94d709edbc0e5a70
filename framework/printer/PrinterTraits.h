// SPDX-License-Identifier: MIT
#pragma once
// What sets one printer apart from another in any printer language: the code tables it
// has and the numbers it gives them, whether it draws QR Codes itself, what its cutter can
// do, and whether it answers status queries.

#include "framework/printer/CodeTables.h"

#include <cstdint>
#include <optional>

namespace vaskor {

enum class QrCodeMethod : uint8_t {
    Native,  // the printer draws the symbol from its data
    Picture, // the library draws it and prints it as a picture
};

enum class CutKind : uint8_t { Full, Partial };

// What the printer's cutter can do.
enum class Cutter : uint8_t { FullAndPartial, FullOnly, PartialOnly, None };

struct PrinterTraits {
    TableNumbers tables;
    QrCodeMethod qrCode = QrCodeMethod::Native;
    Cutter cutter = Cutter::FullAndPartial;
    bool answersStatus = true;

    bool operator==(const PrinterTraits&) const = default;
};

// The cut a printer makes when asked for one: the kind asked where its cutter has it, the
// other kind where it has only that, none without a cutter.
std::optional<CutKind> CutMade(Cutter cutter, CutKind asked);

} // namespace vaskor
