// SPDX-License-Identifier: MIT
#pragma once
// One decoded ESC/POS command, as the parser hands it to the printer.

#include <cstdint>
#include <string>

namespace vaskor::vp {

enum class CommandKind : uint8_t {
    Text,               // printable bytes, in the current code table
    LineFeed,           // LF
    CarriageReturn,     // CR
    Initialize,         // ESC @
    CancelKanji,        // FS .
    SelectKanji,        // FS &: double-byte text, which this printer does not read
    KanjiSetting,       // FS C, FS S, FS -, FS !, FS W, FS ( A: modes of double-byte text
    SelectCodeTable,    // ESC t n
    Bold,               // ESC E n
    Underline,          // ESC - n
    CharacterSize,      // GS ! n
    PrintMode,          // ESC ! n
    Reverse,            // GS B n
    RightSpacing,       // ESC SP n
    UpsideDown,         // ESC { n
    InternationalSet,   // ESC R n
    PrintColour,        // ESC r n: 0 black, 1 the second colour of two-colour paper
    Justify,            // ESC a n
    SelectFont,         // ESC M n
    FeedLines,          // ESC d n
    FeedDots,           // ESC J n
    LeftMargin,         // GS L nL nH: value = dots
    PrintAreaWidth,     // GS W nL nH: value = dots
    AbsolutePosition,   // ESC $ nL nH: value = dots from the start of the line
    RelativePosition,   // ESC \ nL nH: value = dots, negative to the left
    Cut,                // GS V m [n]: value = m, extra = n
    DrawerPulse,        // ESC p m t1 t2: value = m, extra = t1
    BarcodeHeight,      // GS h n
    BarcodeModule,      // GS w n
    BarcodeHriPosition, // GS H n
    BarcodeHriFont,     // GS f n
    Barcode,            // GS k m ...: value = m (function B numbering), data
    QrModel,            // GS ( k ... 31 41 n1 n2: value = n1
    QrModuleSize,       // GS ( k ... 31 43 n
    QrErrorCorrection,  // GS ( k ... 31 45 n
    QrStore,            // GS ( k ... 31 50 30 d...: data
    QrPrint,            // GS ( k ... 31 51 30
    StatusQuery,        // DLE EOT n
    TransmitStatus,     // GS r n: answered in turn, not in real time
    AutomaticStatus,    // GS a n
    LineSpacing,        // ESC 3 n
    DefaultLineSpacing, // ESC 2
    RealTimeSwitch,     // GS ( D ... 14 01 b: value = b, whether DLE DC4 1 is acted on
    // Pictures, each as a raster: value = dots across, extra = rows, data = the rows top to
    // bottom, each ceil(value / 8) bytes with the leftmost dot in the most significant bit;
    // scaleX, scaleY = dots of paper per dot of data across and down.
    RasterImage,   // GS v 0 m xL xH yL yH d...
    GraphicsStore, // GS ( L / GS 8 L ... 30 70 a bx by c xL xH yL yH d...
    GraphicsPrint, // GS ( L ... 30 32 (or 30 02)
    ColumnImage,   // ESC * m nL nH d..., its columns turned into rows
    BadImage,      // an image command whose sizes do not hold together: data = why
    Refused,       // a command whose parameters are out of range: data = its bytes; what
                   // follows them is read as ordinary data, as a printer does
    Unknown,       // an escape sequence this printer does not know: data = its bytes
};

struct Command {
    CommandKind kind = CommandKind::Unknown;
    int value = 0;
    int extra = 0;
    std::string data;
    int scaleX = 1;
    int scaleY = 1;
};

} // namespace vaskor::vp
