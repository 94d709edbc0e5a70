// SPDX-License-Identifier: MIT
#pragma once
// ESC/POS command bytes. Pure functions: they know nothing of ports or of the settings
// file, and take values already checked by their callers.

#include "framework/base/Result.h"
#include "framework/printer/Barcodes.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/printer/PrinterTraits.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vaskor::escpos {

enum class Justification : uint8_t { Left = 0, Center = 1, Right = 2 };

// ESC p m t1 t2: the drawer connector's pin and the pulse, in units of 2 ms.
struct DrawerKick {
    int pin = 2;        // 2 (m = 0) or 5 (m = 1)
    int onUnits = 25;   // t1, 1..255
    int offUnits = 250; // t2, 1..255

    bool operator==(const DrawerKick&) const = default;
};

std::string Initialize();                         // ESC @
std::string CancelKanji();                        // FS .
std::string SelectCodeTable(uint8_t number);      // ESC t n, n as the printer numbers it
std::string Bold(bool on);                        // ESC E n
std::string Underline(bool on);                   // ESC - n
std::string Reverse(bool on);                     // GS B n: white on black
std::string CharacterSize(int width, int height); // GS ! n, each 1..8
std::string Justify(Justification justification); // ESC a n
std::string SelectFont(Font font);                // ESC M n
std::string FeedLines(int lines);                 // ESC d n
std::string FeedAndCut(CutKind kind);             // GS V 65/66 0
// ESC d 4: on a printer without a cutter, the last printed line goes past the tear bar.
std::string FeedToTearBar();
std::string DrawerPulse(const DrawerKick& kick = {}); // ESC p m t1 t2
std::string LineSpacing(int dots);                    // ESC 3 n, in dots on 203-dpi heads
std::string DefaultLineSpacing();                     // ESC 2
// GS ( D: whether the printer acts on DLE DC4 (functions 1, the drawer pulse, and 2, the
// power-off sequence) wherever those bytes come, even inside another command's data.
std::string RealTimeCommands(bool enabled);

std::string ConfigureBarcode(const BarcodeSetup& setup); // GS h, GS w, GS H, GS f
std::string BarcodeModuleWidth(int dots);                // GS w n

// Function B: GS k m n d1..dn; data is at most 255 bytes.
std::string Barcode(uint8_t symbology, std::string_view data);

// Model 2, module size 1..16, error correction 48..51 ('0'..'3'), store then print.
std::string QrCode(std::string_view data, int moduleSize, int errorCorrection);
// The same for a symbol CheckQrCode takes; refused as it refuses.
Result<std::string> EncodeQrCode(int errorCorrection, int moduleSize, std::string_view data,
                                 int paperDots);

} // namespace vaskor::escpos
