// SPDX-License-Identifier: MIT
// Files made into the printer's dots: a two-colour logo exactly as drawn, photographs and
// gradients with their tone, transparency as paper, centred, and in bands a printer takes.

#include "framework/images/PrintableImage.h"

#include "tests/common/TestImages.h"
#include "tests/framework/images/PrintedPicture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vaskor::images {
namespace {

using test::BlackShare;
using test::Dots;
using test::RasterBands;
using test::ReadRasterBands;

using Rgba = std::array<uint8_t, 4>;

ImageRequest Wide(int width, int paperDots = 576) {
    return {width, paperDots, 1};
}

using test::CommandsOf;

// A logo of two colours with detail down to single dots: a frame, a diagonal and a dotted
// row, on white.
Rgba LogoColour(int x, int y, int width, int height) {
    const bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
    const bool diagonal = std::abs(x * height - y * width) < width;
    const bool dotted = y == height / 2 && x % 2 == 0;
    const uint8_t ink = frame || diagonal || dotted ? 0 : 255;
    return {ink, ink, ink, 255};
}

std::string LogoPng(int width, int height) {
    return test::PngBytes(test::RgbaPng(
        width, height, [&](int x, int y) { return LogoColour(x, y, width, height); }));
}

RasterBands Printed(const std::string& file, ImageRequest request = {}) {
    const Result<PrintableImage> image = MakePrintableImage(file, "teste.png", request);
    EXPECT_TRUE(image) << (image ? "" : image.Reason());
    const std::optional<RasterBands> bands =
        ReadRasterBands(image ? CommandsOf(image.Value(), request.paperDots) : "");
    EXPECT_TRUE(bands.has_value());
    return bands.value_or(RasterBands{});
}

// The picture's dots start at left; every other dot of the paper is white.
void ExpectDrawnAt(const Dots& dots, int left, int width, int height, auto black) {
    ASSERT_EQ(dots.height, height);
    ASSERT_GE(dots.width, left + width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < dots.width; ++x) {
            const bool inside = x >= left && x < left + width;
            ASSERT_EQ(dots.At(x, y), inside && black(x - left, y)) << "at " << x << ", " << y;
        }
    }
}

TEST(PrintableImage, ATwoColourLogoPrintsExactlyAsDrawnAtItsWidthAndTwiceIt) {
    const std::string logo = LogoPng(200, 90);
    const auto drawn = [](int x, int y) { return LogoColour(x, y, 200, 90)[0] == 0; };
    ExpectDrawnAt(Printed(logo).dots, (576 - 200) / 2, 200, 90, drawn);
    // Twice as wide: each pixel is two dots by two.
    ExpectDrawnAt(Printed(logo, Wide(400)).dots, (576 - 400) / 2, 400, 180,
                  [&](int x, int y) { return drawn(x / 2, y / 2); });
    // Half as wide, of a logo drawn in blocks of two by two: each block is one dot.
    const std::string blocks = test::PngBytes(
        test::RgbaPng(400, 180, [](int x, int y) { return LogoColour(x / 2, y / 2, 200, 90); }));
    ExpectDrawnAt(Printed(blocks, Wide(200)).dots, (576 - 200) / 2, 200, 90, drawn);
}

TEST(PrintableImage, TransparentPartsPrintAsPaper) {
    // Black everywhere, but only the middle third is opaque.
    const std::string png = test::PngBytes(test::RgbaPng(90, 30, [](int x, int) {
        return Rgba{0, 0, 0, uint8_t(x >= 30 && x < 60 ? 255 : 0)};
    }));
    ExpectDrawnAt(Printed(png).dots, (576 - 90) / 2, 90, 30,
                  [](int x, int) { return x >= 30 && x < 60; });
}

// Tone of a stored grey value: the share of black it should get.
double Tone(double grey) {
    return 1.0 - grey / 255.0;
}

TEST(PrintableImage, AGradientKeepsItsToneAcrossThePaper) {
    const std::string png = test::PngBytes(test::RgbaPng(576, 120, [](int x, int) {
        const auto grey = uint8_t(x * 255 / 575);
        return Rgba{grey, grey, grey, 255};
    }));
    const Dots dots = Printed(png).dots;
    for (int strip = 0; strip < 576; strip += 48) {
        SCOPED_TRACE(strip);
        EXPECT_NEAR(BlackShare(dots, strip, 0, 48, 120), Tone((strip + 23.5) * 255 / 575), 0.03);
    }
}

// A synthetic photograph: smooth light and shade in colour, larger than the paper.
Rgba PhotoColour(int x, int y) {
    const double light = 0.5 + 0.25 * std::sin(x / 97.0) + 0.2 * std::cos(y / 53.0 + x / 211.0);
    const auto level = [&](double shift) {
        return uint8_t(std::clamp(255.0 * (light + shift), 0.0, 255.0));
    };
    return {level(0.1), level(0.0), level(-0.15), 255};
}

TEST(PrintableImage, APhotographWiderThanThePaperKeepsItsToneInEveryRegion) {
    const int width = 2000, height = 1500;
    const std::string png = test::PngBytes(test::RgbaPng(width, height, PhotoColour));
    const RasterBands printed = Printed(png);
    ASSERT_EQ(printed.dots.width, 576);
    ASSERT_EQ(printed.dots.height, 432);
    EXPECT_EQ(printed.bands, (432 + 55) / 56);
    EXPECT_LE(printed.largestCommand, escpos::kImageCommandLimit);
    const double scale = double(width) / 576;
    for (int y0 = 0; y0 + 48 <= 432; y0 += 48) {
        for (int x0 = 0; x0 + 48 <= 576; x0 += 48) {
            double wanted = 0;
            int count = 0;
            for (int y = int(y0 * scale); y < int((y0 + 48) * scale); y += 3) {
                for (int x = int(x0 * scale); x < int((x0 + 48) * scale); x += 3, ++count) {
                    const Rgba c = PhotoColour(x, y);
                    wanted += Tone(0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]);
                }
            }
            EXPECT_NEAR(BlackShare(printed.dots, x0, y0, 48, 48), wanted / count, 0.04)
                << "region at " << x0 << ", " << y0;
        }
    }
}

TEST(PrintableImage, EveryBandIsAMultipleOfEightRowsWithinFourKilobytes) {
    for (const int paper : {576, 384}) {
        SCOPED_TRACE(paper);
        const RasterBands printed = Printed(LogoPng(paper, 700), Wide(0, paper));
        EXPECT_EQ(printed.dots.height, 700);
        EXPECT_EQ(printed.bands, (700 + (paper == 576 ? 55 : 79)) / (paper == 576 ? 56 : 80));
        EXPECT_LE(printed.largestCommand, escpos::kImageCommandLimit);
    }
}

TEST(PrintableImage, WidthsOffThePaperAndPicturesTallerThanTwoMetresAreRefused) {
    const std::string narrow = LogoPng(100, 3000);
    struct Case {
        const char* what;
        std::string file;
        ImageRequest request;
        const char* reason;
    };
    const Case cases[] = {
        {"negative width", LogoPng(10, 10), Wide(-1), "Largura -1 invalida"},
        {"wider than the paper", LogoPng(10, 10), Wide(577), "de 1 a 576 pontos"},
        {"wider than 58 mm paper", LogoPng(10, 10), Wide(385, 384), "de 1 a 384 pontos"},
        {"3000 rows made 17280 tall", narrow, Wide(576), "17280 pontos de altura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<PrintableImage> image = MakePrintableImage(c.file, "teste.png", c.request);
        ASSERT_FALSE(image);
        EXPECT_NE(image.Reason().find(c.reason), std::string::npos) << image.Reason();
    }
    EXPECT_TRUE(MakePrintableImage(narrow, "teste.png", Wide(500)));
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Each command chosen carries the whole picture; ESC * 1 prints each row of data three
// dots tall, so the picture gets a third of the rows.
TEST(PrintableImage, EachCommandCarriesThePictureInItsProportions) {
    using escpos::ImageCommand;
    struct Case {
        ImageCommand command;
        std::string_view command_start;
        std::size_t commands;
    };
    const Case cases[] = {
        // 438 dots with the margin: 55 bytes a row, bands of 72 rows.
        {ImageCommand::Raster, "\x1D\x76\x30", 2},
        {ImageCommand::Graphics, "\x1D\x28\x4C\x02", 2}, // the print after each store
        {ImageCommand::Columns24, "\x1B\x2A\x21", 5},    // strips of 24 dots
        {ImageCommand::Columns8, "\x1B\x2A\x01", 5},     // 40 rows in strips of 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        const escpos::Dialect dialect{{c.command, true}, {}};
        const Result<PrintableImage> image = MakePrintableImage(
            LogoPng(300, 120), "teste.png", {0, 576, escpos::DotsPerDataRow(c.command)});
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 300);
        EXPECT_EQ(image->height, 120);
        EXPECT_EQ(Count(CommandsOf(image.Value(), 576, dialect), c.command_start), c.commands);
    }
}

} // namespace
} // namespace vaskor::images
