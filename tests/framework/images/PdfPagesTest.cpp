// SPDX-License-Identifier: MIT
// PDF files made into the printer's dots: each page as wide as the paper (or the width asked
// for) and fed after, edges exactly where the page draws them and greys in their tone, and
// every file that would cost too much or cannot be read refused before a page is drawn.

#include "framework/images/PdfPages.h"
#include "framework/images/PrintableImage.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPdf.h"
#include "tests/framework/images/PrintedPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vaskor::images {
namespace {

using test::BlackShare;
using test::Dots;
using test::PdfBytes;
using test::PdfPageSpec;
using test::RasterBands;

using namespace std::chrono_literals;

constexpr std::string_view kFeed = "\x1B\x64\x03"; // ESC d 3 after each page

ImageRequest Paper(int paperDots, int width = 0) {
    return {width, paperDots, 1};
}

Result<PrintableImage> Printed(const std::string& pdf, const ImageRequest& request = Paper(576)) {
    return MakePrintableImage(pdf, "recibo.pdf", request);
}

std::vector<RasterBands> PagesOf(const PrintableImage& image, int paperDots = 576) {
    const std::optional<std::vector<RasterBands>> pages =
        test::ReadRasterPages(test::CommandsOf(image, paperDots), kFeed);
    EXPECT_TRUE(pages.has_value());
    return pages.value_or(std::vector<RasterBands>{});
}

std::string FilledPage(double width, double height) {
    return "0 g 0 0 " + std::to_string(width) + " " + std::to_string(height) + " re f";
}

TEST(PdfPages, EachPageFillsThePaperOrTheWidthAskedForAndIsFollowedByAFeed) {
    // A landscape page and a portrait one, black all over.
    const std::string pdf =
        PdfBytes({{200, 100, FilledPage(200, 100)}, {100, 300, FilledPage(100, 300)}});
    struct Case {
        ImageRequest request;
        int left, width, firstHeight, secondHeight;
        std::string description;
    };
    const Case cases[] = {
        {Paper(576), 0, 576, 288, 1728, "Arquivo PDF recibo.pdf (2 paginas, 576 x 2016 pontos)"},
        {Paper(384), 0, 384, 192, 1152, "Arquivo PDF recibo.pdf (2 paginas, 384 x 1344 pontos)"},
        {Paper(576, 300), 138, 300, 150, 900,
         "Arquivo PDF recibo.pdf (2 paginas, 300 x 1050 pontos)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const Result<PrintableImage> image = Printed(pdf, c.request);
        ASSERT_TRUE(image) << image.Reason();
        EXPECT_EQ(Description(image.Value()), c.description);
        const std::vector<RasterBands> pages = PagesOf(image.Value(), c.request.paperDots);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].dots.height, c.firstHeight);
        EXPECT_EQ(pages[1].dots.height, c.secondHeight);
        for (const RasterBands& page : pages) {
            for (int y = 0; y < page.dots.height; ++y) {
                for (int x = 0; x < page.dots.width; ++x) {
                    const bool inside = x >= c.left && x < c.left + c.width;
                    ASSERT_EQ(page.dots.At(x, y), inside) << x << ", " << y;
                }
            }
        }
    }
}

// Dots are black inside the box and white outside it, a dot of rounding aside either way.
void ExpectBox(const Dots& dots, double left, double top, double right, double bottom) {
    for (int y = 0; y < dots.height; ++y) {
        for (int x = 0; x < dots.width; ++x) {
            const bool inside = x > left && x + 1 < right && y > top && y + 1 < bottom;
            const bool outside = x + 1 < left || x > right || y + 1 < top || y > bottom;
            if (inside || outside) {
                ASSERT_EQ(dots.At(x, y), inside) << x << ", " << y;
            }
        }
    }
}

// Whether every column from left to right has a black dot where the line from (left, top)
// to (right, bottom) crosses it, a dot up or down aside.
bool UnbrokenLine(const Dots& dots, double left, double top, double right, double bottom) {
    for (int x = int(std::ceil(left)); x < int(right); ++x) {
        const int y = int(std::lround(top + (bottom - top) * (x - left) / (right - left)));
        if (BlackShare(dots, x, y - 1, 1, 3) == 0) {
            return false;
        }
    }
    return true;
}

// Drawn anti-aliased, a line thinner than a dot that is not straight across or down would be
// a grey that the dithering prints as a dotted line; thresholded, the fill's grey would print
// all white or all black.
TEST(PdfPages, EdgesAndHairlinesPrintWhereThePageDrawsThemAndAGreyKeepsItsTone) {
    // 200 x 100 pt at 576 dots: 2.88 dots a point. A black box; a slanting line of 0.2 pt; a
    // half-grey box with a white box in it.
    const Result<PrintableImage> image =
        Printed(PdfBytes({{200, 100, "0 g 20 20 100 50 re f"},
                          {200, 100, "0 G 0.2 w 10 10 m 190 90 l S"},
                          {200, 100, "0.5 g 20 10 160 80 re f 1 g 80 40 40 20 re f"}}));
    ASSERT_TRUE(image) << image.Reason();
    const std::vector<RasterBands> pages = PagesOf(image.Value());
    ASSERT_EQ(pages.size(), 3u);
    ExpectBox(pages[0].dots, 20 * 2.88, 30 * 2.88, 120 * 2.88, 80 * 2.88);
    EXPECT_TRUE(UnbrokenLine(pages[1].dots, 10 * 2.88, 90 * 2.88, 190 * 2.88, 10 * 2.88));
    EXPECT_NEAR(BlackShare(pages[2].dots, 70, 35, 440, 70), 0.5, 0.03);
    EXPECT_EQ(BlackShare(pages[2].dots, 235, 120, 110, 50), 0.0);
}

TEST(PdfPages, APageTurnedByItsRotationPrintsTurned) {
    // A portrait page turned a quarter clockwise, a box in its bottom left corner: on paper
    // the page is landscape and the box top left.
    const std::vector<PdfPage> pages =
        DrawPdfPages(PdfBytes({{100, 200, "0 g 0 0 50 25 re f", 90}}), "recibo.pdf", 576, 1)
            .Value();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].height, 288);
    const GreyImage& picture = pages[0].picture;
    ASSERT_EQ(picture.width, 576);
    ASSERT_EQ(picture.height, 288);
    const auto at = [&](int x, int y) { return picture.pixels[std::size_t(y) * 576 + x]; };
    EXPECT_EQ(at(10, 10), 0);
    EXPECT_EQ(at(60, 130), 0);
    EXPECT_EQ(at(10, 160), 255);
    EXPECT_EQ(at(100, 10), 255);
    EXPECT_EQ(at(560, 280), 255);
}

// ESC * 1 prints each row three dots tall: the page is drawn in a third of the rows, at the
// same height on paper.
TEST(PdfPages, ForRowsSeveralDotsTallThePageIsDrawnInFewerRows) {
    const Result<std::vector<PdfPage>> pages =
        DrawPdfPages(PdfBytes({{200, 100, FilledPage(200, 100)}}), "recibo.pdf", 576, 3);
    ASSERT_TRUE(pages) << pages.Reason();
    EXPECT_EQ(pages.Value()[0].height, 288);
    EXPECT_EQ(pages.Value()[0].picture.height, 96);
    EXPECT_EQ(pages.Value()[0].picture.width, 576);
}

std::string Pages(int count, double width, double height) {
    return PdfBytes(std::vector<PdfPageSpec>(count, {width, height, FilledPage(width, height)}));
}

// Encrypted by qpdf; a file without a password to open it asks for none.
std::string Encrypted(const std::string& pdf, const std::string& password) {
    const test::TemporaryFolder folder;
    test::WriteFile(folder / "aberto.pdf", pdf);
    const std::string command = std::string(QPDF) + " --encrypt '" + password + "' dono 256 -- " +
                                folder.File("aberto.pdf") + " " + folder.File("senha.pdf");
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return test::ReadFile(folder / "senha.pdf");
}

TEST(PdfPages, AFileThatCannotBeReadOrWouldCostTooMuchIsRefusedWithItsReason) {
    const std::string good = Pages(2, 200, 100);
    struct Case {
        std::string name;
        std::string pdf;
        std::string reason;
    };
    const Case cases[] = {
        {"not a PDF past its header", "%PDF-1.7\nnada mais\n",
         "O arquivo recibo.pdf nao e um PDF legivel"},
        {"with a password", Encrypted(good, "usuario"), "O PDF recibo.pdf e protegido por senha"},
        {"no pages", PdfBytes({}), "O PDF recibo.pdf nao tem paginas"},
        {"21 pages", Pages(21, 200, 100), "O PDF recibo.pdf tem 21 paginas; o limite e 20"},
        {"a page too narrow", Pages(1, 2, 100), "A pagina 1 do PDF recibo.pdf mede 2 x 100 pt"},
        {"a page too wide", Pages(1, 20000, 100), "A pagina 1 do PDF recibo.pdf mede 20000 x 100"},
        {"a page too tall for the paper", Pages(1, 10, 14400),
         "A pagina 1 do PDF recibo.pdf teria 829440 pontos de altura na largura de 576; o "
         "limite e 16000"},
        {"pages too tall together", Pages(20, 200, 300),
         "O PDF recibo.pdf teria 17280 pontos de altura na largura de 576"},
        {"a picture too large", PdfBytes({{200, 100, "", 0, test::PdfGreyImage(40000, 40000, "")}}),
         "A imagem do PDF recibo.pdf de 40000 x 40000 pixels e grande demais"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<PrintableImage> image = Printed(c.pdf);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.Error().cause, Cause::DataRefused);
        EXPECT_NE(image.Reason().find(c.reason), std::string::npos) << image.Reason();
        EXPECT_EQ(image.Reason().find('\n'), std::string::npos);
    }
}

// Only the owner's password, for changing the file: anyone may open it, and print it.
TEST(PdfPages, AFileEncryptedWithoutAPasswordToOpenItPrints) {
    const Result<PrintableImage> image = Printed(Encrypted(Pages(1, 200, 100), ""));
    ASSERT_TRUE(image) << image.Reason();
    EXPECT_EQ(Description(image.Value()), "Arquivo PDF recibo.pdf (1 pagina, 576 x 288 pontos)");
}

TEST(PdfPages, DrawingGivesUpAfterItsTime) {
    std::string boxes;
    for (int i = 0; i < 200'000; ++i) {
        boxes += "0 0 1 1 re f\n";
    }
    const std::string pdf = PdfBytes({{200, 100, boxes}});
    ASSERT_TRUE(DrawPdfPages(pdf, "recibo.pdf", 576, 1));
    const Result<std::vector<PdfPage>> pages =
        DrawPdfPages(pdf, "recibo.pdf", 576, 1, {.mostDrawingTime = 1ms});
    ASSERT_FALSE(pages);
    EXPECT_EQ(pages.Reason(), "O PDF recibo.pdf levou mais de 1 ms para ser desenhado");
}

} // namespace
} // namespace vaskor::images
