// SPDX-License-Identifier: MIT
// The image commands' bytes: sizes and lengths where the printer reads them, bands within
// the receive buffer, strips with their line spacing, real-time commands off around them.

#include "framework/escpos/ImageCommands.h"
#include "framework/escpos/EscPos.h"

#include <gtest/gtest.h>

namespace vaskor::escpos {
namespace {

using namespace std::string_literals;

// Dots on the diagonal, so every row and column differs.
Raster Diagonal(int width, int height) {
    Raster raster(width, height);
    for (int y = 0; y < height; ++y) {
        raster.SetBlack(y % width, y);
    }
    return raster;
}

TEST(ImageCommands, ARasterBandCarriesItsBytesPerRowAndRows) {
    const Raster raster = Diagonal(10, 3); // 2 bytes a row, the last 6 dots padding
    EXPECT_EQ(RasterBand(raster, 1, 2), "\x1D\x76\x30\x00\x02\x00\x02\x00"
                                        "\x40\x00"
                                        "\x20\x00"s);
}

TEST(ImageCommands, BandsAreTheMostRowsWithinFourKilobytesInMultiplesOfEight) {
    EXPECT_EQ(BandRows(72, 8), 56); // 576 dots: 4040 bytes
    EXPECT_EQ(BandRows(48, 8), 80); // 384 dots: 3848 bytes
    EXPECT_EQ(BandRows(72, 15), 56);
    EXPECT_EQ(BandRows(600, 8), 6); // fewer than 8 rows fit: as many as do
}

// The length counts what follows it; past 65 535 bytes GS 8 L carries it in four bytes,
// where two would have cut it short.
TEST(ImageCommands, GraphicsCarryTheirWholeLength) {
    const Raster small = Diagonal(12, 2);
    EXPECT_EQ(StoreGraphics(small, 0, 2), "\x1D\x28\x4C\x0E\x00\x30\x70\x30\x01\x01\x31"
                                          "\x0C\x00\x02\x00"
                                          "\x80\x00\x40\x00"s);
    EXPECT_EQ(PrintGraphics(), "\x1D\x28\x4C\x02\x00\x30\x32"s);
    const Raster tall = Diagonal(576, 960);
    const std::string store = StoreGraphics(tall, 0, 960);
    ASSERT_EQ(store.size(), 7u + 10u + 72u * 960u);
    EXPECT_EQ(store.substr(0, 7), "\x1D\x38\x4C\x0A\x0E\x01\x00"s); // 69 130 = 0x10E0A
    EXPECT_EQ(store.substr(7, 10), "\x30\x70\x30\x01\x01\x31\x40\x02\xC0\x03"s);
}

// Columns from left to right, the top dot in the most significant bit.
TEST(ImageCommands, ColumnStripsCarryTheirColumnsTopDown) {
    Raster raster(2, 30);
    raster.SetBlack(0, 0);
    raster.SetBlack(0, 23);
    raster.SetBlack(1, 8);
    raster.SetBlack(1, 24); // the next strip
    EXPECT_EQ(ColumnStrip(raster, 0, ImageCommand::Columns24), "\x1B\x2A\x21\x02\x00"
                                                               "\x80\x00\x01"
                                                               "\x00\x80\x00"s);
    EXPECT_EQ(ColumnStrip(raster, 24, ImageCommand::Columns24),
              "\x1B\x2A\x21\x02\x00\x00\x00\x00\x80\x00\x00"s); // rows past the end are white
    EXPECT_EQ(ColumnStrip(raster, 8, ImageCommand::Columns8), "\x1B\x2A\x01\x02\x00\x00\x80"s);
}

// Each whole picture: real-time commands off, left justification, the commands, and the
// real-time commands on again; ESC * with its line spacing set and given back.
TEST(ImageCommands, AWholePictureIsFramedAsThePrinterNeedsIt) {
    const std::string off = "\x1D\x28\x44\x05\x00\x14\x01\x00\x02\x00"s;
    const std::string on = "\x1D\x28\x44\x05\x00\x14\x01\x01\x02\x01"s;
    const std::string left = "\x1B\x61\x00"s;
    const Raster raster = Diagonal(576, 100);
    EXPECT_EQ(EncodeImage(raster, {ImageCommand::Raster, true}),
              off + left + RasterBand(raster, 0, 56) + RasterBand(raster, 56, 44) + on);
    EXPECT_EQ(EncodeImage(raster, {ImageCommand::Graphics, false}),
              left + StoreGraphics(raster, 0, 56) + PrintGraphics() +
                  StoreGraphics(raster, 56, 44) + PrintGraphics());
    const Raster strips = Diagonal(40, 30);
    EXPECT_EQ(EncodeImage(strips, {ImageCommand::Columns24, true}),
              off + left + "\x1B\x33\x18"s + ColumnStrip(strips, 0, ImageCommand::Columns24) +
                  "\n" + ColumnStrip(strips, 24, ImageCommand::Columns24) + "\n\x1B\x32"s + on);
    EXPECT_EQ(EncodeImage(Diagonal(40, 10), {ImageCommand::Columns8, false}),
              left + "\x1B\x33\x18"s + ColumnStrip(Diagonal(40, 10), 0, ImageCommand::Columns8) +
                  "\n" + ColumnStrip(Diagonal(40, 10), 8, ImageCommand::Columns8) + "\n\x1B\x32"s);
}

TEST(ImageCommands, NoCommandOfAPaperWidePictureExceedsTheReceiveBuffer) {
    for (const ImageCommand command : {ImageCommand::Raster, ImageCommand::Graphics,
                                       ImageCommand::Columns24, ImageCommand::Columns8}) {
        SCOPED_TRACE(int(command));
        const std::string bytes = EncodeImage(Diagonal(640, 2000), {command, false});
        // Every command starts with GS or ESC right after the previous one ends; the
        // commands of each kind have a length read from their header.
        std::size_t at = 3; // ESC a 0
        while (at < bytes.size()) {
            const auto byte = [&](std::size_t i) { return std::size_t(uint8_t(bytes[at + i])); };
            std::size_t length = 0;
            if (bytes.compare(at, 3, "\x1D\x76\x30") == 0) {
                length = 8 + (byte(4) | byte(5) << 8) * (byte(6) | byte(7) << 8);
            } else if (bytes.compare(at, 3, "\x1D\x28\x4C") == 0) {
                length = 5 + (byte(3) | byte(4) << 8);
            } else if (bytes.compare(at, 2, "\x1B\x2A") == 0) {
                length = 5 + (byte(3) | byte(4) << 8) * (byte(2) == 33 ? 3 : 1) + 1; // and LF
            } else {
                length = bytes.compare(at, 2, "\x1B\x33") == 0 ? 3 : 2; // ESC 3 n, ESC 2
            }
            EXPECT_LE(length, kImageCommandLimit);
            at += length;
        }
        EXPECT_EQ(at, bytes.size());
    }
}

} // namespace
} // namespace vaskor::escpos
