// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <algorithm>
#include <array>

namespace vaskor::vp {
namespace {

constexpr char kEsc = 0x1B, kGs = 0x1D, kFs = 0x1C, kDle = 0x10, kLf = 0x0A, kCr = 0x0D;

uint8_t At(std::string_view bytes, std::size_t index) {
    return static_cast<uint8_t>(bytes[index]);
}

// How far a command at the start of the bytes reaches. length 0: more bytes are needed.
// refused: the first length bytes name a command whose parameters break its rules; what
// follows them is ordinary data.
struct Extent {
    std::size_t length = 0;
    bool refused = false;
};

// seen: how many of the bytes an earlier call already looked at, so that a search for the
// end of a command goes on where it stopped instead of starting again.
using Measure = Extent (*)(std::string_view bytes, std::size_t seen);

template <std::size_t N> Extent Fixed(std::string_view bytes, std::size_t) {
    return {bytes.size() >= N ? N : 0};
}

// GS V m: the feed-then-cut forms carry one more byte.
Extent MeasureCut(std::string_view bytes, std::size_t) {
    if (bytes.size() < 3) {
        return {};
    }
    const uint8_t m = At(bytes, 2);
    const bool withFeed = m == 65 || m == 66 || m == 97 || m == 98 || m == 103 || m == 104;
    const std::size_t length = withFeed ? 4 : 3;
    return {bytes.size() >= length ? length : 0};
}

constexpr std::size_t kMaxBarcodeData = 255;

// GS k: function A (m 0..6) ends at a NUL after at most 255 bytes; function B carries
// its length.
Extent MeasureBarcode(std::string_view bytes, std::size_t seen) {
    if (bytes.size() < 4) {
        return {};
    }
    if (At(bytes, 2) > 6) {
        const std::size_t length = 4 + At(bytes, 3);
        return {bytes.size() >= length ? length : 0};
    }
    constexpr std::size_t kData = 3, kLongest = kData + kMaxBarcodeData + 1;
    const std::string_view candidates = bytes.substr(0, kLongest);
    const auto end = candidates.find('\0', std::max(kData, seen));
    if (end != std::string_view::npos) {
        return {end + 1};
    }
    return bytes.size() >= kLongest ? Extent{kData, true} : Extent{};
}

// Little-endian numbers of count bytes, as ESC/POS carries sizes and lengths.
std::size_t Little(std::string_view bytes, std::size_t at, int count) {
    std::size_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | At(bytes, at + std::size_t(i));
    }
    return value;
}

// GS ( x pL pH: every command of this family carries a 16-bit length.
Extent MeasureWithLength(std::string_view bytes, std::size_t) {
    if (bytes.size() < 5) {
        return {};
    }
    const std::size_t length = 5 + Little(bytes, 3, 2);
    return {bytes.size() >= length ? length : 0};
}

// The largest pictures this printer takes, as the more generous models do: a raster of 256
// bytes (2048 dots) by 4095 rows; graphics of 2047 dots by 1662 rows. A printer given
// larger sizes reads what follows as text.
constexpr std::size_t kMostRasterRowBytes = 256, kMostRasterRows = 4095;
constexpr std::size_t kMostGraphicsWidth = 2047, kMostGraphicsRows = 1662;
constexpr std::size_t kGraphicsParameters = 10; // m fn a bx by c xL xH yL yH
constexpr std::size_t kMostLongGraphics =
    kGraphicsParameters + (kMostGraphicsWidth + 7) / 8 * kMostGraphicsRows;

// GS 8 L p1 p2 p3 p4: GS ( L with a 32-bit length, for graphics beyond 64 KB.
Extent MeasureWithLongLength(std::string_view bytes, std::size_t) {
    if (bytes.size() < 3) {
        return {};
    }
    if (At(bytes, 2) != 'L') {
        return {2, true};
    }
    if (bytes.size() < 7) {
        return {};
    }
    const std::size_t parameters = Little(bytes, 3, 4);
    if (parameters > kMostLongGraphics) {
        return {7, true};
    }
    return {bytes.size() >= 7 + parameters ? 7 + parameters : 0};
}

// GS v 0 m xL xH yL yH: x bytes by y rows of dots follow.
Extent MeasureRaster(std::string_view bytes, std::size_t) {
    if (bytes.size() < 3) {
        return {};
    }
    if (At(bytes, 2) != '0') {
        return {2, true};
    }
    if (bytes.size() < 8) {
        return {};
    }
    const uint8_t m = At(bytes, 3);
    const std::size_t x = Little(bytes, 4, 2), y = Little(bytes, 6, 2);
    if ((m > 3 && (m < 48 || m > 51)) || x > kMostRasterRowBytes || y > kMostRasterRows) {
        return {8, true};
    }
    const std::size_t length = 8 + x * y;
    return {bytes.size() >= length ? length : 0};
}

// ESC * m nL nH: n columns of one byte (8-dot modes 0, 1) or three (24-dot modes 32, 33).
Extent MeasureColumns(std::string_view bytes, std::size_t) {
    if (bytes.size() < 3) {
        return {};
    }
    const uint8_t m = At(bytes, 2);
    if (m != 0 && m != 1 && m != 32 && m != 33) {
        return {3, true};
    }
    if (bytes.size() < 5) {
        return {};
    }
    if (At(bytes, 4) > 3) { // at most 1023 columns
        return {5, true};
    }
    const std::size_t length = 5 + Little(bytes, 3, 2) * (m >= 32 ? 3 : 1);
    return {bytes.size() >= length ? length : 0};
}

using Decode = Command (*)(CommandKind, std::string_view);

Command NoParameter(CommandKind kind, std::string_view) {
    return {kind, 0, 0, {}};
}
Command OneParameter(CommandKind kind, std::string_view bytes) {
    return {kind, At(bytes, 2), 0, {}};
}
Command TwoParameters(CommandKind kind, std::string_view bytes) {
    return {kind, At(bytes, 2), At(bytes, 3), {}};
}
// ESC $, GS L, GS W: a distance in dots.
Command Dots(CommandKind kind, std::string_view bytes) {
    return {kind, int(Little(bytes, 2, 2)), 0, {}};
}
// ESC \: the distance is signed, in two's complement.
Command SignedDots(CommandKind kind, std::string_view bytes) {
    const int dots = int(Little(bytes, 2, 2));
    return {kind, dots >= 0x8000 ? dots - 0x10000 : dots, 0, {}};
}
Command DecodeCut(CommandKind kind, std::string_view bytes) {
    return {kind, At(bytes, 2), bytes.size() > 3 ? At(bytes, 3) : 0, {}};
}

Command DecodeBarcode(CommandKind kind, std::string_view bytes) {
    const uint8_t m = At(bytes, 2);
    if (m <= 6) { // function A numbers its symbologies from 0; function B from 65
        return {kind, m + 65, 0, std::string(bytes.substr(3, bytes.size() - 4))};
    }
    return {kind, m, 0, std::string(bytes.substr(4))};
}

Command BadImage(std::string why) {
    return {CommandKind::BadImage, 0, 0, std::move(why)};
}

std::string Size(std::size_t across, std::size_t down) {
    return std::to_string(across) + " x " + std::to_string(down);
}

Command Picture(CommandKind kind, int width, int rows, std::string data, int scaleX, int scaleY) {
    Command picture{kind, width, rows, std::move(data)};
    picture.scaleX = scaleX;
    picture.scaleY = scaleY;
    return picture;
}

// m: bit 0 doubles the width, bit 1 the height.
Command DecodeRaster(CommandKind kind, std::string_view bytes) {
    const uint8_t m = At(bytes, 3);
    const std::size_t x = Little(bytes, 4, 2), y = Little(bytes, 6, 2);
    if (x == 0 || y == 0) {
        return BadImage("GS v 0 of " + Size(x, y) + " bytes holds no dots");
    }
    return Picture(kind, int(x * 8), int(y), std::string(bytes.substr(8)), m & 1 ? 2 : 1,
                   m & 2 ? 2 : 1);
}

// Each column is a byte (or three) with the top dot in the most significant bit; the
// picture is handed on as rows, like every other. In single density a column is two dots
// wide; in the 8-dot modes a dot is three dots tall.
Command DecodeColumns(CommandKind kind, std::string_view bytes) {
    const uint8_t m = At(bytes, 2);
    const std::size_t columns = Little(bytes, 3, 2);
    if (columns == 0) {
        return BadImage("ESC * " + std::to_string(m) + " with no columns");
    }
    const std::size_t rows = m >= 32 ? 24 : 8, perColumn = rows / 8;
    const std::size_t rowBytes = (columns + 7) / 8;
    std::string raster(rowBytes * rows, '\0');
    for (std::size_t x = 0; x < columns; ++x) {
        for (std::size_t row = 0; row < rows; ++row) {
            if (At(bytes, 5 + x * perColumn + row / 8) & (0x80 >> (row % 8))) {
                raster[row * rowBytes + x / 8] |= char(0x80 >> (x % 8));
            }
        }
    }
    return Picture(kind, int(columns), int(rows), std::move(raster), m == 0 || m == 32 ? 2 : 1,
                   m < 32 ? 3 : 1);
}

// GS ( k cn fn ...: only the QR Code functions (cn 0x31) are known.
Command DecodeQrCode(std::string_view parameters, const Command& unknown) {
    if (parameters.size() < 2 || At(parameters, 0) != 0x31) {
        return unknown;
    }
    const std::string_view body = parameters.substr(2);
    const auto first = [&] { return body.empty() ? 0 : static_cast<uint8_t>(body[0]); };
    switch (At(parameters, 1)) {
    case 0x41:
        return {CommandKind::QrModel, first(), 0, {}};
    case 0x43:
        return {CommandKind::QrModuleSize, first(), 0, {}};
    case 0x45:
        return {CommandKind::QrErrorCorrection, first(), 0, {}};
    case 0x50:
        return {CommandKind::QrStore, 0, 0,
                std::string(body.substr(std::min<std::size_t>(1, body.size())))};
    case 0x51:
        return {CommandKind::QrPrint, 0, 0, {}};
    default:
        return unknown;
    }
}

// GS ( L / GS 8 L 30 fn ...: function 112 stores a raster, 50 (or its old number 2)
// prints it. a = 48 monochrome; bx, by = 1 or 2; c = 49 first colour, 50 second.
Command DecodeGraphics(std::string_view parameters, const Command& unknown) {
    if (parameters.size() < 2 || parameters[0] != '0') {
        return unknown;
    }
    const uint8_t function = At(parameters, 1);
    if (function == 50 || function == 2) {
        return {CommandKind::GraphicsPrint, 0, 0, {}};
    }
    if (function != 112) {
        return unknown;
    }
    if (parameters.size() < kGraphicsParameters) {
        return BadImage("GS ( L 112 with " + std::to_string(parameters.size()) +
                        " bytes of parameters");
    }
    const uint8_t tone = At(parameters, 2), bx = At(parameters, 3), by = At(parameters, 4),
                  colour = At(parameters, 5);
    const std::size_t x = Little(parameters, 6, 2), y = Little(parameters, 8, 2);
    const std::string_view data = parameters.substr(kGraphicsParameters);
    const std::size_t mostRows = by == 2 ? kMostGraphicsRows / 2 : kMostGraphicsRows;
    if (tone != 48 || (colour != 49 && colour != 50) || (bx != 1 && bx != 2) ||
        (by != 1 && by != 2)) {
        return BadImage("GS ( L 112 with a = " + std::to_string(tone) +
                        ", bx = " + std::to_string(bx) + ", by = " + std::to_string(by) +
                        ", c = " + std::to_string(colour));
    }
    if (x == 0 || y == 0 || x > kMostGraphicsWidth || y > mostRows ||
        data.size() != (x + 7) / 8 * y) {
        return BadImage("GS ( L 112 of " + Size(x, y) + " dots with " +
                        std::to_string(data.size()) + " bytes of data");
    }
    return Picture(CommandKind::GraphicsStore, int(x), int(y), std::string(data), bx, by);
}

// GS ( D 14 (a b)...: a = 1 is DLE DC4 1 (the drawer pulse), b = 0 off, 1 on.
Command DecodeRealTimeSwitch(std::string_view parameters, const Command& unknown) {
    if (parameters.empty() || At(parameters, 0) != 20 || parameters.size() % 2 == 0) {
        return unknown;
    }
    int enabled = 1;
    for (std::size_t at = 1; at + 1 < parameters.size(); at += 2) {
        if (At(parameters, at) == 1) {
            enabled = At(parameters, at + 1) & 1;
        }
    }
    return {CommandKind::RealTimeSwitch, enabled, 0, {}};
}

// GS ( x and GS 8 x: the parameters after the length are the function's business.
Command DecodeWithLength(CommandKind, std::string_view bytes) {
    const Command unknown{CommandKind::Unknown, 0, 0, std::string(bytes)};
    const std::string_view parameters = bytes.substr(At(bytes, 1) == '8' ? 7 : 5);
    switch (At(bytes, 2)) {
    case 'k':
        return DecodeQrCode(parameters, unknown);
    case 'L':
        return DecodeGraphics(parameters, unknown);
    case 'D':
        return DecodeRealTimeSwitch(parameters, unknown);
    default:
        return unknown;
    }
}

// FS ( x pL pH: only FS ( A, the font of double-byte text, is known.
Command DecodeFsWithLength(CommandKind kind, std::string_view bytes) {
    if (At(bytes, 2) == 'A') {
        return {kind, 0, 0, {}};
    }
    return {CommandKind::Unknown, 0, 0, std::string(bytes)};
}

struct Entry {
    char prefix;
    char code;
    CommandKind kind;
    Measure measure;
    Decode decode;
};

// No command is longer: the largest raster this printer takes.
constexpr std::size_t kLongestCommand = std::max(
    {std::size_t{5 + 0xFFFF}, 8 + kMostRasterRowBytes* kMostRasterRows, 7 + kMostLongGraphics});

// Every command the driver library sends, what ReceiptLine's ESC/POS sends, and a few more
// that are common in the wild.
constexpr std::array kCommands{
    Entry{kEsc, '@', CommandKind::Initialize, Fixed<2>, NoParameter},
    Entry{kEsc, 't', CommandKind::SelectCodeTable, Fixed<3>, OneParameter},
    Entry{kEsc, 'E', CommandKind::Bold, Fixed<3>, OneParameter},
    Entry{kEsc, 'G', CommandKind::Bold, Fixed<3>, OneParameter}, // double-strike looks bold
    Entry{kEsc, '-', CommandKind::Underline, Fixed<3>, OneParameter},
    Entry{kEsc, '!', CommandKind::PrintMode, Fixed<3>, OneParameter},
    Entry{kEsc, 'a', CommandKind::Justify, Fixed<3>, OneParameter},
    Entry{kEsc, 'M', CommandKind::SelectFont, Fixed<3>, OneParameter},
    Entry{kEsc, 'd', CommandKind::FeedLines, Fixed<3>, OneParameter},
    Entry{kEsc, 'J', CommandKind::FeedDots, Fixed<3>, OneParameter},
    Entry{kEsc, '$', CommandKind::AbsolutePosition, Fixed<4>, Dots},
    Entry{kEsc, '\\', CommandKind::RelativePosition, Fixed<4>, SignedDots},
    Entry{kEsc, ' ', CommandKind::RightSpacing, Fixed<3>, OneParameter},
    Entry{kEsc, '{', CommandKind::UpsideDown, Fixed<3>, OneParameter},
    Entry{kEsc, 'R', CommandKind::InternationalSet, Fixed<3>, OneParameter},
    Entry{kEsc, 'r', CommandKind::PrintColour, Fixed<3>, OneParameter},
    Entry{kEsc, '3', CommandKind::LineSpacing, Fixed<3>, OneParameter},
    Entry{kEsc, '2', CommandKind::DefaultLineSpacing, Fixed<2>, NoParameter},
    Entry{kEsc, '*', CommandKind::ColumnImage, MeasureColumns, DecodeColumns},
    Entry{kEsc, 'p', CommandKind::DrawerPulse, Fixed<5>, TwoParameters},
    Entry{kFs, '.', CommandKind::CancelKanji, Fixed<2>, NoParameter},
    Entry{kFs, '&', CommandKind::SelectKanji, Fixed<2>, NoParameter},
    Entry{kFs, 'C', CommandKind::KanjiSetting, Fixed<3>, OneParameter},
    Entry{kFs, 'S', CommandKind::KanjiSetting, Fixed<4>, TwoParameters},
    Entry{kFs, '-', CommandKind::KanjiSetting, Fixed<3>, OneParameter},
    Entry{kFs, '!', CommandKind::KanjiSetting, Fixed<3>, OneParameter},
    Entry{kFs, 'W', CommandKind::KanjiSetting, Fixed<3>, OneParameter},
    Entry{kFs, '(', CommandKind::KanjiSetting, MeasureWithLength, DecodeFsWithLength},
    Entry{kGs, '!', CommandKind::CharacterSize, Fixed<3>, OneParameter},
    Entry{kGs, 'B', CommandKind::Reverse, Fixed<3>, OneParameter},
    Entry{kGs, 'L', CommandKind::LeftMargin, Fixed<4>, Dots},
    Entry{kGs, 'W', CommandKind::PrintAreaWidth, Fixed<4>, Dots},
    Entry{kGs, 'r', CommandKind::TransmitStatus, Fixed<3>, OneParameter},
    Entry{kGs, 'a', CommandKind::AutomaticStatus, Fixed<3>, OneParameter},
    Entry{kGs, 'V', CommandKind::Cut, MeasureCut, DecodeCut},
    Entry{kGs, 'h', CommandKind::BarcodeHeight, Fixed<3>, OneParameter},
    Entry{kGs, 'w', CommandKind::BarcodeModule, Fixed<3>, OneParameter},
    Entry{kGs, 'H', CommandKind::BarcodeHriPosition, Fixed<3>, OneParameter},
    Entry{kGs, 'f', CommandKind::BarcodeHriFont, Fixed<3>, OneParameter},
    Entry{kGs, 'k', CommandKind::Barcode, MeasureBarcode, DecodeBarcode},
    Entry{kGs, '(', CommandKind::Unknown, MeasureWithLength, DecodeWithLength},
    Entry{kGs, '8', CommandKind::Unknown, MeasureWithLongLength, DecodeWithLength},
    Entry{kGs, 'v', CommandKind::RasterImage, MeasureRaster, DecodeRaster},
    Entry{kDle, 0x04, CommandKind::StatusQuery, Fixed<3>, OneParameter},
};

bool IsCommandPrefix(char byte) {
    return byte == kEsc || byte == kGs || byte == kFs || byte == kDle;
}

bool IsPrintable(char byte) {
    return static_cast<uint8_t>(byte) >= 0x20;
}

} // namespace

void EscPosParser::Feed(std::string_view bytes) {
    while (!pending_.empty() && !bytes.empty()) {
        bytes = CompletePending(bytes);
    }
    ParseFrom(bytes);
}

void EscPosParser::ParseFrom(std::string_view input) {
    for (std::size_t position = 0; position < input.size();) {
        const std::size_t used = ParseOne(input.substr(position), 0);
        if (used == 0) {
            pending_.assign(input.substr(position));
            return;
        }
        position += used;
    }
}

// The held command takes what it still needs from the new bytes; the rest is returned.
// What the held bytes were already examined for is not examined again.
std::string_view EscPosParser::CompletePending(std::string_view bytes) {
    const std::size_t seen = pending_.size();
    const std::size_t appended = std::min(bytes.size(), kLongestCommand - seen);
    pending_.append(bytes.substr(0, appended));
    const std::size_t used = ParseOne(pending_, seen);
    if (used == 0) {
        return bytes.substr(appended);
    }
    if (used >= seen) {
        pending_.clear();
        return bytes.substr(used - seen);
    }
    // A refused command gives back bytes that were held as its parameters: they are data.
    const std::string again = pending_.substr(used);
    pending_.clear();
    ParseFrom(again);
    return bytes.substr(appended);
}

void EscPosParser::DropPartialCommand() {
    if (pending_.empty()) {
        return;
    }
    const std::string dropped = std::move(pending_);
    pending_.clear();
    sink_({CommandKind::Unknown, 0, 0, dropped}, dropped);
}

std::size_t EscPosParser::ParseOne(std::string_view input, std::size_t seen) {
    const char first = input.front();
    if (IsPrintable(first)) {
        return ParseText(input);
    }
    if (first == kLf || first == kCr) {
        sink_({first == kLf ? CommandKind::LineFeed : CommandKind::CarriageReturn, 0, 0, {}},
              input.substr(0, 1));
        return 1;
    }
    if (IsCommandPrefix(first)) {
        return ParseEscape(input, seen);
    }
    sink_({CommandKind::Unknown, 0, 0, std::string(1, first)}, input.substr(0, 1));
    return 1;
}

std::size_t EscPosParser::ParseText(std::string_view input) {
    const auto end = std::find_if_not(input.begin(), input.end(), IsPrintable);
    const auto length = static_cast<std::size_t>(end - input.begin());
    sink_({CommandKind::Text, 0, 0, std::string(input.substr(0, length))}, input.substr(0, length));
    return length;
}

std::size_t EscPosParser::ParseEscape(std::string_view input, std::size_t seen) {
    if (input.size() < 2) {
        return 0;
    }
    const auto entry = std::find_if(kCommands.begin(), kCommands.end(), [&](const Entry& e) {
        return e.prefix == input[0] && e.code == input[1];
    });
    if (entry == kCommands.end()) {
        // Its length is unknown: skip the two bytes that name it and go on.
        sink_({CommandKind::Unknown, 0, 0, std::string(input.substr(0, 2))}, input.substr(0, 2));
        return 2;
    }
    const Extent extent = entry->measure(input, seen);
    const std::string_view command = input.substr(0, extent.length);
    if (extent.refused) {
        sink_({CommandKind::Refused, 0, 0, std::string(command)}, command);
    } else if (extent.length > 0) {
        sink_(entry->decode(entry->kind, command), command);
    }
    return extent.length;
}

} // namespace vaskor::vp
