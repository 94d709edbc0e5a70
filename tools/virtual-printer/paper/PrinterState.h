// SPDX-License-Identifier: MIT
#pragma once
// The modes ESC/POS commands set and later commands print with. ESC @ brings all of
// them back to these power-on values.

#include "tools/virtual-printer/parser/EscPosCommand.h"

#include <string>

namespace vaskor::vp {

enum class Justification { Left = 0, Center = 1, Right = 2 };

struct TextModes {
    int font = 0; // 0 A (12x24), 1 B (9x17)
    bool bold = false;
    int underline = 0;  // dots: 0, 1 or 2
    int widthScale = 1; // 1..8
    int heightScale = 1;
    bool reverse = false;    // white on black, GS B
    int rightSpacing = 0;    // dots after each character, ESC SP; doubled with the width
    bool upsideDown = false; // the line turned round, ESC {
    Justification justification = Justification::Left;
    int codeTable = 0; // ESC t n
};

struct BarcodeSetup {
    int height = 162;    // dots
    int moduleWidth = 3; // dots per narrow module
    int hriPosition = 0; // 0 none, 1 above, 2 below, 3 both
    int hriFont = 0;     // 0 A, 1 B
};

struct QrSetup {
    int moduleSize = 3;       // dots, 1..16
    int errorCorrection = 48; // 48 L .. 51 H
    std::string data;         // stored by GS ( k 31 50, printed by GS ( k 31 51
};

inline constexpr int kDefaultLineSpacing = 30; // 1/6 inch at 203 dpi, the power-on spacing

struct PrinterState {
    TextModes text;
    BarcodeSetup barcode;
    QrSetup qr;
    int lineSpacing = kDefaultLineSpacing; // dots a line feed moves, ESC 3 n
    int leftMargin = 0;                    // dots, GS L
    int printAreaWidth = 0xFFFF; // dots, GS W; no wider than the paper right of the margin
    Command graphics;            // stored by GS ( L 112, printed by function 50
    bool realTimeDrawer = true;  // DLE DC4 1 acted on (GS ( D)
};

// Applies a command that only sets a mode (bold, size, barcode height, QR module size...);
// false for any other command, which is the paper's business.
bool ApplyModeCommand(PrinterState& state, const Command& command);

} // namespace vaskor::vp
