// SPDX-License-Identifier: MIT
#include "framework/escpos/ImageCommands.h"

#include "framework/escpos/EscPos.h"

#include <algorithm>

namespace vaskor::escpos {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;

constexpr std::size_t kRasterHeader = 8;              // GS v 0 m xL xH yL yH
constexpr std::size_t kGraphicsHeader = 15;           // GS ( L pL pH m fn a bx by c xL xH yL yH
constexpr std::size_t kGraphicsParameters = 10;       // m fn a bx by c xL xH yL yH
constexpr std::size_t kShortLengthLimit = 0xFFFF;     // pL pH
constexpr int kStripRows = 24;                        // dots of paper in one ESC * strip
constexpr char kMonochrome = 48, kFirstColour = 49;   // GS ( L a and c
constexpr char kStoreRaster = 112, kPrintStored = 50; // GS ( L functions

void appendLittleEndian(std::string& out, std::size_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The data rows one ESC * command carries, and its mode byte.
int stripDataRows(ImageCommand command) {
    return command == ImageCommand::Columns8 ? 8 : 24;
}

// A column of an ESC * strip: eight rows a byte, the top one in the most significant bit.
void appendColumn(std::string& out, const Raster& raster, int x, int first, int rows) {
    for (int top = first; top < first + rows; top += 8) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int y = top + bit;
            if (y < raster.Height() && raster.IsBlack(x, y)) {
                byte |= uint8_t(0x80 >> bit);
            }
        }
        out += static_cast<char>(byte);
    }
}

std::string inBands(const Raster& raster, std::size_t header, auto band) {
    std::string out;
    const int rows = BandRows(raster.RowBytes(), header);
    for (int first = 0; first < raster.Height(); first += rows) {
        out += band(first, std::min(rows, raster.Height() - first));
    }
    return out;
}

std::string inStrips(const Raster& raster, ImageCommand command) {
    // One ESC * is one line: the line spacing is set to the strip's height so that the line
    // feed after each strip moves exactly past it (a dot is the unit on 203-dpi heads).
    std::string out = LineSpacing(kStripRows);
    for (int first = 0; first < raster.Height(); first += stripDataRows(command)) {
        out += ColumnStrip(raster, first, command) + '\n';
    }
    return out + DefaultLineSpacing();
}

} // namespace

int DotsPerDataRow(ImageCommand command) {
    return command == ImageCommand::Columns8 ? 3 : 1;
}

int BandRows(int rowBytes, std::size_t headerBytes) {
    const int rows = static_cast<int>((kImageCommandLimit - headerBytes) / std::max(rowBytes, 1));
    return rows >= 8 ? rows - rows % 8 : std::max(rows, 1);
}

// Printers act on the real-time commands DLE EOT (10 04 n) and DLE DC4 (10 14 fn ...)
// wherever the bytes come, even inside another command's data, and a picture's dots make
// those bytes by chance: most often in light areas, where a dithered byte holds one dot.
// DLE DC4 1 pulses the cash drawer, DLE DC4 2 starts the printer's power-off sequence. So
// by default the picture is framed by GS ( D, which switches both off before the data and
// on again after it (their power-on state), as Epson and Citizen advise. DLE EOT is left
// on: a stray status byte does no harm, since input is flushed before every status query.
// GS ( carries its length, so a printer that does not know function D can pass over it;
// a printer profile that must not get it sets realTimeOff to false.
std::string EncodeImage(const Raster& raster, const ImageEncoding& encoding) {
    std::string out = encoding.realTimeOff ? RealTimeCommands(false) : std::string();
    // The picture brings its own margin: firmware that applies ESC a to images would move it.
    out += Justify(Justification::Left);
    switch (encoding.command) {
    case ImageCommand::Raster:
        out += inBands(raster, kRasterHeader,
                       [&](int first, int count) { return RasterBand(raster, first, count); });
        break;
    case ImageCommand::Graphics:
        out += inBands(raster, kGraphicsHeader, [&](int first, int count) {
            return StoreGraphics(raster, first, count) + PrintGraphics();
        });
        break;
    case ImageCommand::Columns24:
    case ImageCommand::Columns8:
        out += inStrips(raster, encoding.command);
        break;
    }
    if (encoding.realTimeOff) {
        out += RealTimeCommands(true);
    }
    return out;
}

std::string RasterBand(const Raster& raster, int first, int count) {
    std::string out{kGs, 'v', '0', 0};
    appendLittleEndian(out, raster.RowBytes(), 2);
    appendLittleEndian(out, count, 2);
    out += raster.Rows(first, count);
    return out;
}

// The length counts the bytes after itself; beyond what two bytes hold, GS 8 L carries four
// (a store of 576 dots by 960 rows is 69 130 bytes).
std::string StoreGraphics(const Raster& raster, int first, int count) {
    const std::string_view rows = raster.Rows(first, count);
    const std::size_t length = kGraphicsParameters + rows.size();
    const bool shortLength = length <= kShortLengthLimit;
    std::string out{kGs, shortLength ? '(' : '8', 'L'};
    appendLittleEndian(out, length, shortLength ? 2 : 4);
    out += {'0', kStoreRaster, kMonochrome, 1, 1, kFirstColour};
    appendLittleEndian(out, raster.Width(), 2);
    appendLittleEndian(out, count, 2);
    out += rows;
    return out;
}

std::string PrintGraphics() {
    return {kGs, '(', 'L', 2, 0, '0', kPrintStored};
}

std::string ColumnStrip(const Raster& raster, int first, ImageCommand command) {
    const int rows = stripDataRows(command);
    std::string out{kEsc, '*', static_cast<char>(command == ImageCommand::Columns8 ? 1 : 33)};
    appendLittleEndian(out, raster.Width(), 2);
    for (int x = 0; x < raster.Width(); ++x) {
        appendColumn(out, raster, x, first, rows);
    }
    return out;
}

} // namespace vaskor::escpos
