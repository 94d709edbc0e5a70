// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/PrinterState.h"

#include <algorithm>
#include <map>

namespace vaskor::vp {
namespace {

// ESC/POS accepts both 0..n and the ASCII digits '0'..'n' for small selectors.
int Selector(int value) {
    // 48 is ASCII '0', so 50 ('2') and plain 2 both give 2. Larger values are not limited here,
    // for example 65 gives 17, which is why each caller clamps or masks the result.
    return value >= 48 ? value - 48 : value;
}

using SetMode = void (*)(PrinterState&, const Command&);

// One small handler per mode command.
const std::map<CommandKind, SetMode> kModeCommands{
    {CommandKind::Bold, [](PrinterState& s, const Command& c) { s.text.bold = c.value & 1; }},
    {CommandKind::Underline,
     [](PrinterState& s, const Command& c) {
         // A value past the range counts as the nearest end instead of being ignored: 7 gives an
         // underline of 2 dots.
         s.text.underline = std::clamp(Selector(c.value), 0, 2);
     }},
    {CommandKind::CharacterSize,
     [](PrinterState& s, const Command& c) {
         // Each field holds the factor less one, width in bits 4 to 6 and height in bits 0 to 2.
         // 0x17 thus means width 2 and height 8, and the masks keep both within 1..8.
         s.text.widthScale = (c.value >> 4 & 7) + 1;
         s.text.heightScale = (c.value & 7) + 1;
     }},
    {CommandKind::Reverse, [](PrinterState& s, const Command& c) { s.text.reverse = c.value & 1; }},
    {CommandKind::UpsideDown,
     [](PrinterState& s, const Command& c) { s.text.upsideDown = c.value & 1; }},
    {CommandKind::RightSpacing,
     [](PrinterState& s, const Command& c) { s.text.rightSpacing = c.value; }},
    {CommandKind::LeftMargin, [](PrinterState& s, const Command& c) { s.leftMargin = c.value; }},
    {CommandKind::PrintAreaWidth,
     [](PrinterState& s, const Command& c) { s.printAreaWidth = c.value; }},
    {CommandKind::PrintMode,
     [](PrinterState& s, const Command& c) {
         // One byte sets all five modes together, so a clear bit switches its mode off. 56 (8 + 16
         // + 32) gives bold at double width and height in font 0 without underline, and 0 undoes
         // an earlier CharacterSize too. Reverse, upside-down, spacing and justification stay as
         // they were.
         s.text.font = c.value & 1;
         s.text.bold = c.value & 8;
         s.text.heightScale = c.value & 16 ? 2 : 1;
         s.text.widthScale = c.value & 32 ? 2 : 1;
         // This command can ask for one dot at most, so it also thins a two-dot underline set
         // earlier.
         s.text.underline = c.value & 128 ? 1 : 0;
     }},
    {CommandKind::Justify,
     [](PrinterState& s, const Command& c) {
         // Clamping comes before the cast so that the enum never holds a value outside Left,
         // Center and Right.
         s.text.justification = static_cast<Justification>(std::clamp(Selector(c.value), 0, 2));
     }},
    {CommandKind::SelectFont,
     [](PrinterState& s, const Command& c) { s.text.font = Selector(c.value) & 1; }},
    {CommandKind::SelectCodeTable,
     [](PrinterState& s, const Command& c) { s.text.codeTable = c.value; }},
    {CommandKind::BarcodeHeight,
     [](PrinterState& s, const Command& c) { s.barcode.height = std::max(c.value, 1); }},
    {CommandKind::BarcodeModule,
     [](PrinterState& s, const Command& c) { s.barcode.moduleWidth = std::clamp(c.value, 1, 6); }},
    {CommandKind::BarcodeHriPosition,
     [](PrinterState& s, const Command& c) { s.barcode.hriPosition = Selector(c.value) & 3; }},
    {CommandKind::BarcodeHriFont,
     [](PrinterState& s, const Command& c) { s.barcode.hriFont = Selector(c.value) & 1; }},
    {CommandKind::QrModel, [](PrinterState&, const Command&) {}}, // model 2 is all there is
    {CommandKind::QrModuleSize,
     [](PrinterState& s, const Command& c) { s.qr.moduleSize = std::clamp(c.value, 1, 16); }},
    {CommandKind::QrErrorCorrection,
     [](PrinterState& s, const Command& c) { s.qr.errorCorrection = std::clamp(c.value, 48, 51); }},
    {CommandKind::QrStore, [](PrinterState& s, const Command& c) { s.qr.data = c.data; }},
    {CommandKind::LineSpacing, [](PrinterState& s, const Command& c) { s.lineSpacing = c.value; }},
    {CommandKind::DefaultLineSpacing,
     [](PrinterState& s, const Command&) { s.lineSpacing = kDefaultLineSpacing; }},
    {CommandKind::GraphicsStore, [](PrinterState& s, const Command& c) { s.graphics = c; }},
    {CommandKind::RealTimeSwitch,
     [](PrinterState& s, const Command& c) { s.realTimeDrawer = c.value != 0; }},
};

} // namespace

// Whether a command is a mode depends on its kind having an entry in the table, not on anything
// changing: QrModel has an empty handler and still returns true. On false the state is untouched,
// and the caller has to deal with the command itself.
bool ApplyModeCommand(PrinterState& state, const Command& command) {
    const auto handler = kModeCommands.find(command.kind);
    if (handler == kModeCommands.end()) {
        return false;
    }
    // The handlers capture nothing, so one constant table serves any number of printer states.
    handler->second(state, command);
    return true;
}

} // namespace vaskor::vp
