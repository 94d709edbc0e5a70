// SPDX-License-Identifier: MIT
#pragma once
// The image commands of ESC/POS over a Raster. Printers differ in which of them they know:
// GS v 0 is the one nearly every ESC/POS printer has, newer Epson firmware prefers GS ( L,
// and impact printers know only ESC * in 8-dot strips. Which to send is a matter of the
// printer, so it is a value the caller chooses; the picture is prepared once for it.

#include "framework/printer/Raster.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vaskor::escpos {

enum class ImageCommand : uint8_t {
    Raster,    // GS v 0, in bands
    Graphics,  // GS ( L function 112 then 50, in bands (GS 8 L for a store over 64 KB)
    Columns24, // ESC * 33: strips 24 dots tall, full density both ways
    Columns8,  // ESC * 1: strips of 8 data rows, each row three dots of paper tall
};

// Dots of paper down the page that one row of the command's data covers: a picture for
// ESC * 1 is prepared with a third of the rows, so that it prints in proportion.
int DotsPerDataRow(ImageCommand command);

struct ImageEncoding {
    ImageCommand command = ImageCommand::Raster;
    // DLE DC4 switched off around the data (see EncodeImage).
    bool realTimeOff = true;

    bool operator==(const ImageEncoding&) const = default;
};

// No image command is longer, header included: the receive buffer most printers have
// (4 KB), so that a printer that holds a whole command before acting on it can always take
// one, and no model's limit on the size of one command is reached.
inline constexpr std::size_t kImageCommandLimit = 4096;

// The rows of one band of rowBytes-wide rows under a command header of headerBytes: as
// many as fit kImageCommandLimit, in a multiple of 8 (bands of such heights leave no seam).
int BandRows(int rowBytes, std::size_t headerBytes);

// The whole picture printed from the left margin, as the command chosen, each command
// within kImageCommandLimit bytes. The width is at most 1023 dots for ESC *.
std::string EncodeImage(const Raster& raster, const ImageEncoding& encoding);

// One command each. first and count name rows of the raster.
std::string RasterBand(const Raster& raster, int first, int count);    // GS v 0
std::string StoreGraphics(const Raster& raster, int first, int count); // GS ( L or GS 8 L fn 112
std::string PrintGraphics();                                           // GS ( L fn 50
// ESC * 33 or ESC * 1 over the strip of rows that starts at first; rows past the end of the
// raster are white.
std::string ColumnStrip(const Raster& raster, int first, ImageCommand command);

} // namespace vaskor::escpos
