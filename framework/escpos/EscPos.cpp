// SPDX-License-Identifier: MIT
#include "framework/escpos/EscPos.h"

#include "framework/printer/QrCode.h"

#include <algorithm>

namespace vaskor::escpos {

namespace {

// Builds each ESC/POS command as a byte string and returns it, sending nothing and keeping no
// state. Most numeric arguments are clamped into the range their byte can carry instead of being
// refused; EncodeQrCode is the one that can return an error. Callers join the strings in the order
// the printer should act on them.
constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
constexpr char kFs = 0x1C;

char byteOf(int value) {
    // Clamping keeps an oversized value at the limit: 300 becomes 255, where a bare cast would
    // wrap it to 44.
    return static_cast<char>(std::clamp(value, 0, 255));
}

std::string command(std::initializer_list<char> bytes) {
    // Built from the list and not from a C string, so zero bytes inside a command are kept.
    return std::string(bytes);
}

// GS ( k with cn = 0x31 (QR Code): pL pH count the bytes after themselves.
std::string qrFunction(char fn, std::string_view parameters) {
    // The 2 covers cn and fn. Storing 300 bytes of data passes 301 parameters, so the length is
    // 303 (0x012F), sent as 2F 01.
    const std::size_t length = parameters.size() + 2;
    std::string out = command({kGs, '(', 'k', static_cast<char>(length & 0xFF),
                               static_cast<char>((length >> 8) & 0xFF), 0x31, fn});
    out += parameters;
    return out;
}

} // namespace

std::string Initialize() {
    return command({kEsc, '@'});
}

std::string CancelKanji() {
    return command({kFs, '.'});
}

std::string SelectCodeTable(uint8_t number) {
    return command({kEsc, 't', static_cast<char>(number)});
}

std::string Bold(bool on) {
    return command({kEsc, 'E', static_cast<char>(on ? 1 : 0)});
}

std::string Underline(bool on) {
    return command({kEsc, '-', static_cast<char>(on ? 1 : 0)});
}

std::string Reverse(bool on) {
    return command({kGs, 'B', static_cast<char>(on ? 1 : 0)});
}

std::string CharacterSize(int width, int height) {
    const int w = std::clamp(width, 1, 8) - 1;
    const int h = std::clamp(height, 1, 8) - 1;
    // Each size is stored less one, width in the high four bits: width 2 and height 3 give 0x12.
    return command({kGs, '!', static_cast<char>((w << 4) | h)});
}

std::string Justify(Justification justification) {
    return command({kEsc, 'a', static_cast<char>(justification)});
}

std::string SelectFont(Font font) {
    return command({kEsc, 'M', static_cast<char>(font)});
}

std::string FeedLines(int lines) {
    return command({kEsc, 'd', byteOf(lines)});
}

std::string FeedAndCut(CutKind kind) {
    return command({kGs, 'V', kind == CutKind::Full ? 'A' : 'B', 0});
}

// Four lines of the power-on spacing (1/6 inch) are 17 mm of paper: room for the last printed
// line to pass the tear bar above the head.
std::string FeedToTearBar() {
    return FeedLines(4);
}

std::string DrawerPulse(const DrawerKick& kick) {
    // Any pin other than 5 selects m = 0.
    return command({kEsc, 'p', static_cast<char>(kick.pin == 5 ? 1 : 0), byteOf(kick.onUnits),
                    byteOf(kick.offUnits)});
}

std::string LineSpacing(int dots) {
    return command({kEsc, '3', byteOf(dots)});
}

std::string DefaultLineSpacing() {
    return command({kEsc, '2'});
}

std::string RealTimeCommands(bool enabled) {
    const char state = enabled ? 1 : 0;
    // The 5 counts the bytes after the length: the function, then a number and state pair for each
    // of the two real-time functions. Adding a pair means raising it by two.
    return command({kGs, '(', 'D', 5, 0, 20, 1, state, 2, state});
}

std::string ConfigureBarcode(const BarcodeSetup& setup) {
    return command({kGs, 'h', byteOf(setup.height), kGs, 'w', byteOf(setup.moduleWidth), kGs, 'H',
                    byteOf(setup.hriPosition), kGs, 'f', byteOf(setup.hriFont)});
}

std::string BarcodeModuleWidth(int dots) {
    return command({kGs, 'w', byteOf(dots)});
}

std::string Barcode(uint8_t symbology, std::string_view data) {
    // The length byte and the data are cut alike. If they differed, the printer would read
    // following bytes as barcode data or print leftover data as text.
    const std::size_t length = std::min<std::size_t>(data.size(), 255);
    std::string out = command({kGs, 'k', static_cast<char>(symbology), static_cast<char>(length)});
    out += data.substr(0, length);
    return out;
}

std::string QrCode(std::string_view data, int moduleSize, int errorCorrection) {
    // Model, module size and error correction go before the data, and the print function comes
    // last because it prints the symbol already stored.
    std::string out = qrFunction('A', std::string{'2', 0});
    out += qrFunction('C', std::string(1, byteOf(std::clamp(moduleSize, 1, 16))));
    out += qrFunction('E', std::string(1, byteOf(std::clamp(errorCorrection, 48, 51))));
    std::string store{'0'};
    store += data;
    out += qrFunction('P', store);
    out += qrFunction('Q', "0");
    return out;
}

Result<std::string> EncodeQrCode(int errorCorrection, int moduleSize, std::string_view data,
                                 int paperDots) {
    // QrCode itself clamps and never refuses, so the check has to run first. The version is used
    // just to tell success from failure.
    if (const Result<int> version = CheckQrCode(errorCorrection, moduleSize, data, paperDots);
        !version) {
        return version.Error();
    }
    return QrCode(data, moduleSize, errorCorrection);
}

} // namespace vaskor::escpos
