// SPDX-License-Identifier: MIT
// PNG and JPEG files of every form decoded to the grey the dots are made from: stored
// values, alpha laid on white, photographs turned upright.

#include "framework/images/ImageDecoder.h"
#include "tests/common/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vaskor::images {
namespace {

using test::JpegImage;
using test::PngImage;

// Rec. 601 luminance of the stored values, laid over white by their alpha.
double Expected(double red, double green, double blue, double alpha = 1.0) {
    // The weights add up to 1, so equal channels keep their value. Alpha runs from 0 to 1, and at
    // 0 only the white, 255, is left.
    return (0.299 * red + 0.587 * green + 0.114 * blue) * alpha + 255.0 * (1.0 - alpha);
}

Result<GreyImage> Decode(const std::string& bytes) {
    // The callback hands back the width it is given, and the tests expect a picture of unchanged
    // size, which lets them compare pixel by pixel.
    return DecodeImage(bytes, "teste", [](int width, int) -> Result<int> { return width; });
}

struct PngCase {
    const char* what;
    PngImage png;
    std::function<double(int x)> grey; // of the pixel in column x (every row is the same)
};

constexpr int kWidth = 16, kHeight = 4;

// Each form holds a row of 16 pixels that step through its range, repeated on every row.
PngImage Form(int colourType, int bitDepth,
              const std::function<std::vector<uint16_t>(int)>& pixel) {
    PngImage png;
    png.width = kWidth;
    png.height = kHeight;
    png.colourType = colourType;
    png.bitDepth = bitDepth;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::vector<uint16_t> samples = pixel(x);
            // A pixel's channels lie side by side, so the callback must return as many values as
            // the colour type has channels: one for a palette index, four for RGBA.
            png.samples.insert(png.samples.end(), samples.begin(), samples.end());
        }
    }
    return png;
}

double Level(int x, int depth) { // the x-th step of 16 through a depth's range, as 0..255
    const int most = (1 << depth) - 1;
    // The inner division is of integers, as in Sample, so the expected tone follows the value
    // really stored. At 2 bits, step 7 gives 7 * 3 / 15 = 1, then 255 * 1 / 3 = 85.
    return 255.0 * (x * most / 15) / most;
}

uint16_t Sample(int x, int depth) {
    // For x from 0 to 15 the result spans 0 to the depth's maximum, so the cast loses nothing. At
    // 1 bit only x = 15 gives 1.
    return uint16_t(x * ((1 << depth) - 1) / 15);
}

std::vector<PngCase> PngCases() {
    std::vector<PngCase> cases;
    for (int depth : {1, 2, 4, 8, 16}) {
        // The tone function is called after this loop has ended, so it captures depth by value; a
        // reference would dangle.
        cases.push_back({"grey",
                         Form(test::Grey, depth,
                              [=](int x) { return std::vector<uint16_t>{Sample(x, depth)}; }),
                         [=](int x) { return Level(x, depth); }});
    }
    // PNG allows alpha channels and RGB only at 8 and 16 bits, unlike plain grey.
    for (int depth : {8, 16}) {
        cases.push_back({"grey and alpha",
                         Form(test::GreyAlpha, depth,
                              [=](int x) {
                                  // Grey stays at step 6 while alpha climbs: at 8 bits column 0 is
                                  // expected white and column 15 shows the grey itself, 102.
                                  return std::vector<uint16_t>{Sample(6, depth), Sample(x, depth)};
                              }),
                         [=](int x) {
                             return Expected(Level(6, depth), Level(6, depth), Level(6, depth),
                                             Level(x, depth) / 255);
                         }});
        cases.push_back({"RGB",
                         Form(test::Rgb, depth,
                              [=](int x) {
                                  // Red rises as green falls, so exchanging the two gives other
                                  // tones. At 8 bits column 0 stores 0, 255, 153, a luminance of
                                  // about 167.
                                  return std::vector<uint16_t>{
                                      Sample(x, depth), Sample(15 - x, depth), Sample(9, depth)};
                              }),
                         [=](int x) {
                             return Expected(Level(x, depth), Level(15 - x, depth),
                                             Level(9, depth));
                         }});
        cases.push_back({"RGBA",
                         Form(test::Rgba, depth,
                              [=](int x) {
                                  // Here alpha falls: column 0 is opaque and column 15 fully
                                  // transparent, where white must hide the stored colour.
                                  return std::vector<uint16_t>{Sample(3, depth), Sample(12, depth),
                                                               Sample(x, depth),
                                                               Sample(15 - x, depth)};
                              }),
                         [=](int x) {
                             return Expected(Level(3, depth), Level(12, depth), Level(x, depth),
                                             Level(15 - x, depth) / 255);
                         }});
    }
    // Palettes of each depth, their entries partly transparent (tRNS).
    for (int depth : {1, 2, 4, 8}) {
        // Depths 1 and 2 have room for 2 and 4 entries; 4 and 8 both use 16. Taking x modulo this
        // count keeps each index inside the palette.
        const int entries = std::min(1 << depth, 16);
        PngImage png = Form(test::Palette, depth,
                            [=](int x) { return std::vector<uint16_t>{uint16_t(x % entries)}; });
        for (int i = 0; i < entries; ++i) {
            // With i at most 15 the values fit a byte: green falls to 50 and alpha to 15, while
            // red reaches 225.
            png.palette.push_back({uint8_t(i * 15), uint8_t(200 - i * 10), uint8_t(i * 7)});
            png.paletteAlpha.push_back(uint8_t(255 - i * 16));
        }
        cases.push_back({"palette", png, [=](int x) {
                             const int i = x % entries;
                             return Expected(i * 15, 200 - i * 10, i * 7, (255 - i * 16) / 255.0);
                         }});
    }
    // One grey level, and one colour, marked transparent.
    PngImage grey =
        Form(test::Grey, 8, [](int x) { return std::vector<uint16_t>{uint16_t(x * 17)}; });
    // The mark is matched against stored samples: 68 is 4 * 17, so column 4 alone turns white.
    grey.transparent = std::array<uint16_t, 3>{68, 0, 0};
    cases.push_back({"grey with tRNS", grey, [](int x) { return x == 4 ? 255.0 : x * 17; }});
    PngImage rgb = Form(test::Rgb, 8, [](int x) {
        return std::vector<uint16_t>{uint16_t(x * 17), 0, 0};
    });
    // All three channels must match. Green and blue are 0 everywhere, but red is 0 only in column
    // 0, so the other columns stay opaque.
    rgb.transparent = std::array<uint16_t, 3>{0, 0, 0};
    cases.push_back({"RGB with tRNS", rgb, [](int x) { return x == 0 ? 255.0 : 0.299 * x * 17; }});
    // The loop above has added this case, so the search finds it. Comparing the whole name passes
    // over "RGB with tRNS", and the copy leaves the plain case in the list.
    PngCase interlaced = *std::ranges::find_if(cases, [](const PngCase& c) {
        return std::string_view(c.what) == "RGB" && c.png.bitDepth == 8;
    });
    interlaced.what = "interlaced RGB";
    interlaced.png.interlaced = true;
    cases.push_back(interlaced);
    return cases;
}

TEST(Decoding, EveryPngFormGivesTheLuminanceOfItsStoredValuesOnWhite) {
    for (const PngCase& c : PngCases()) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.png.bitDepth) + " bits");
        const Result<GreyImage> grey = Decode(test::PngBytes(c.png));
        ASSERT_TRUE(grey) << grey.Reason();
        ASSERT_EQ(grey->width, kWidth);
        ASSERT_EQ(grey->height, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // One level of tolerance covers the rounding to a whole grey, since expected tones
                // can be fractions, such as 0.299 * 17 = 5.083.
                EXPECT_NEAR(grey->pixels[std::size_t(y) * kWidth + x], c.grey(x), 1.0)
                    << "at " << x << ", " << y;
            }
        }
    }
}

// Two flat halves, each a whole number of JPEG blocks, so the lossy coding keeps them flat.
JpegImage Halves(const std::vector<uint8_t>& left, const std::vector<uint8_t>& right) {
    JpegImage jpeg = test::FilledJpeg(32, 16, left);
    // The count sets the kind of picture: 1 for grey, 3 for colour, 4 for CMYK. Both halves must
    // have the same count, since right overwrites whole pixels.
    const std::size_t components = left.size();
    for (std::size_t at = 0; at < jpeg.samples.size(); at += components) {
        // The index counts samples, so dividing by components gives the pixel and the remainder by
        // 32 its column. With 3 components, 48 is pixel 16, the first of the right half.
        if (at / components % 32 >= 16) {
            std::copy(right.begin(), right.end(), jpeg.samples.begin() + long(at));
        }
    }
    return jpeg;
}

// Column toX is excluded and must be greater than fromX, or the final division is by zero.
double MeanOf(const GreyImage& grey, int fromX, int toX) {
    double sum = 0;
    for (int y = 0; y < grey.height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            sum += grey.pixels[std::size_t(y) * grey.width + x];
        }
    }
    return sum / ((toX - fromX) * grey.height);
}

TEST(Decoding, JpegColourGreyProgressiveAndAdobeCmyk) {
    struct Case {
        const char* what;
        JpegImage jpeg;
        double left, right;
    };
    JpegImage progressive = Halves({200, 40, 90}, {20, 240, 60});
    progressive.progressive = true;
    // Full cyan leaves red 0 and green and blue 255, a luminance of about 179. The two colour
    // halves are expected at about 94 and 154.
    const Case cases[] = {
        {"baseline colour", Halves({200, 40, 90}, {20, 240, 60}), Expected(200, 40, 90),
         Expected(20, 240, 60)},
        {"progressive colour", progressive, Expected(200, 40, 90), Expected(20, 240, 60)},
        {"greyscale", Halves({30}, {220}), 30, 220},
        // Inverted, as Adobe stores it: 255 is no ink. Half black ink; full cyan.
        {"Adobe CMYK", Halves({255, 255, 255, 128}, {0, 255, 255, 255}), 128,
         Expected(0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<GreyImage> grey = Decode(test::JpegBytes(c.jpeg));
        ASSERT_TRUE(grey) << grey.Reason();
        ASSERT_EQ(grey->width, 32);
        // The ranges stop two columns short of the edges and of the boundary at 16, where coding
        // errors would blur the halves.
        EXPECT_NEAR(MeanOf(grey.Value(), 2, 14), c.left, 3.0);
        EXPECT_NEAR(MeanOf(grey.Value(), 18, 30), c.right, 3.0);
    }
}

// A photograph stored 32 x 16 with its top left corner dark: each EXIF orientation puts
// that corner where the camera meant it.
TEST(Decoding, JpegIsTurnedUprightByItsExifOrientation) {
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    // Indexed by orientation minus 1. Orientations 2 and 6 both expect the top right corner; the
    // exchanged width and height checked below tell them apart.
    const Corner expected[] = {TopLeft, TopRight, BottomRight, BottomLeft,
                               TopLeft, TopRight, BottomRight, BottomLeft};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        JpegImage jpeg = test::FilledJpeg(32, 16, {255});
        for (int y = 0; y < 8; ++y) {
            // The dark area is 16 x 8, whole JPEG blocks, so the coding keeps its edges clear.
            std::fill_n(jpeg.samples.begin() + y * 32, 16, uint8_t(0));
        }
        jpeg.exifOrientation = orientation;
        const Result<GreyImage> grey = Decode(test::JpegBytes(jpeg));
        ASSERT_TRUE(grey) << grey.Reason();
        const bool turned = orientation >= 5;
        EXPECT_EQ(grey->width, turned ? 16 : 32);
        EXPECT_EQ(grey->height, turned ? 32 : 16);
        const auto dark = [&](int x, int y) {
            return grey->pixels[std::size_t(y) * grey->width + x] < 60;
        };
        const int right = grey->width - 2, bottom = grey->height - 2;
        // Each check also demands light where dark is not expected, so exactly one corner may be
        // dark.
        EXPECT_EQ(dark(1, 1), expected[orientation - 1] == TopLeft);
        EXPECT_EQ(dark(right, 1), expected[orientation - 1] == TopRight);
        EXPECT_EQ(dark(right, bottom), expected[orientation - 1] == BottomRight);
        EXPECT_EQ(dark(1, bottom), expected[orientation - 1] == BottomLeft);
    }
}

// A JPEG may repeat a scan as often as its bytes allow, each time over every pixel: the
// decoding is refused as soon as it would take more work than any picture needs, whatever
// the bytes, and a progression libjpeg only warns of is an error.
TEST(Decoding, JpegsOfCountlessScansAreRefusedBeforeTheWorkIsDone) {
    struct Case {
        const char* what;
        JpegImage jpeg;
        const char* reason; // empty when it is read
    };
    JpegImage refined = Halves({200, 40, 90}, {20, 240, 60});
    refined.progressive = true;
    refined.repeatsOfLastScan = 1;
    JpegImage small = test::FilledJpeg(64, 64, {255});
    small.fullPrecisionScans = true;
    // With 4096 pixels, even hundreds of scans cover only about 2 million pixels, so the scan
    // count alone decides for this picture.
    small.repeatsOfLastScan = 480;
    JpegImage large = test::FilledJpeg(2000, 2000, {255});
    large.fullPrecisionScans = true;
    // At 4 million pixels the limit of 960 million allows 240 passes. The 302 scans exceed that
    // but not the 500 allowed, so only the pixel limit applies.
    large.repeatsOfLastScan = 300;
    std::vector<Case> cases = {
        {"a refinement written again", refined, "Inconsistent progression sequence"},
        {"small, within the scans allowed", small, ""},
        {"4 million pixels, 302 scans", large,
         "A imagem JPEG teste pede mais de 240 passadas sobre seus 4000000 pixels; o limite e "
         "960 milhoes de pixels decodificados"},
    };
    // The list holds its own copy of small, so the earlier case keeps its 480 repeats. Two scans
    // come besides the repeats, as in the large picture's 302, so 499 repeats make 501.
    small.repeatsOfLastScan = 499;
    cases.push_back({"small, one scan too many", small,
                     "A imagem JPEG teste tem mais de 500 varreduras (scans)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<GreyImage> grey = Decode(test::JpegBytes(c.jpeg));
        // A picture that was read has no error to inspect, so the refusal checks are skipped.
        if (*c.reason == '\0') {
            EXPECT_TRUE(grey) << grey.Reason();
            continue;
        }
        ASSERT_FALSE(grey);
        EXPECT_EQ(grey.Error().cause, Cause::DataRefused);
        EXPECT_NE(grey.Reason().find(c.reason), std::string::npos) << grey.Reason();
    }
}

// A PNG whose header claims these sizes, and nothing else of sense after it.
std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string png = test::PngBytes(test::RgbaPng(1, 1, [](int, int) {
        return std::array<uint8_t, 4>{0, 0, 0, 255};
    }));
    for (int i = 0; i < 4; ++i) {
        // Width starts at byte 16, after the 8 byte signature and the header chunk's length and
        // name, and height at byte 20, highest byte first: 100000 becomes 00 01 86 A0. The chunk's
        // checksum stays that of the 1 x 1 picture.
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    return png;
}

// Nothing is decoded from a file that is not sound, and no pixel memory is taken for a
// size beyond the limits; every refusal names the file.
TEST(Decoding, BrokenOrOversizedFilesAreRefusedWithTheirReason) {
    const std::string png = test::PngBytes(test::RgbaPng(64, 64, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * 4), uint8_t(y * 4), 0, 255};
    }));
    const std::string jpeg = test::JpegBytes(Halves({1, 2, 3}, {4, 5, 6}));
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Two cases cross one limit each: 30001 x 1 has few pixels but too long a side, and 6000 x
    // 6000 has shorter sides but 36 million pixels. The cut at 40 bytes keeps the signature and
    // header, 33 bytes, and no pixel data.
    const Case cases[] = {
        {"truncated PNG", png.substr(0, png.size() / 2), "danificada ou incompleta"},
        {"PNG without its end", png.substr(0, 40), "danificada ou incompleta"},
        {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), "danificada ou incompleta"},
        {"text", "hello, world\n", "nao e uma imagem PNG ou JPEG nem um PDF"},
        {"100000 x 100000", PngClaiming(100000, 100000), "grande demais"},
        {"30001 wide", PngClaiming(30001, 1), "grande demais"},
        {"over 30 million pixels", PngClaiming(6000, 6000), "grande demais"},
        {"zero width", PngClaiming(0, 10), "nao tem largura ou altura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<GreyImage> grey = Decode(c.bytes);
        ASSERT_FALSE(grey);
        EXPECT_EQ(grey.Error().cause, Cause::DataRefused);
        EXPECT_NE(grey.Reason().find(c.reason), std::string::npos) << grey.Reason();
        EXPECT_NE(grey.Reason().find("teste"), std::string::npos) << grey.Reason();
    }
}

} // namespace
} // namespace vaskor::images
