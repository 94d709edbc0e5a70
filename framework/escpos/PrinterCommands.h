// SPDX-License-Identifier: MIT
#pragma once
// The commands whose bytes depend on the printer's traits and dialect: the code-table
// switch, the cut, and a QR Code drawn by the printer or as a picture.

#include "framework/base/Result.h"
#include "framework/escpos/Dialect.h"
#include "framework/printer/PrinterTraits.h"

#include <string>
#include <string_view>

namespace vaskor::escpos {

// The bytes of the cut the printer makes when asked (see CutMade); without a cutter, a feed
// that brings the last line to the tear bar.
std::string CutCommands(Cutter cutter, CutKind asked);

// FS . and ESC t with the printer's number of the table (one it has: see
// TableNumbers::Serving).
std::string SelectTable(const TableNumbers& tables, CodeTable table);

// A QR Code as the printer prints it: GS ( k, or where it has none, a picture drawn by the
// library through its image command, each module moduleSize dots with the quiet zone,
// starting left dots from the margin. Both are refused as CheckQrCode refuses.
Result<std::string> QrCodeCommands(const PrinterTraits& printer, const Dialect& dialect,
                                   int errorCorrection, int moduleSize, std::string_view data,
                                   int paperDots, int left);

} // namespace vaskor::escpos
