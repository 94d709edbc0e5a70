// SPDX-License-Identifier: MIT
#include "framework/images/PdfPages.h"

#include <Error.h>
#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <XRef.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

// poppler's own interface (libpoppler-private-dev) rather than its C++ binding: only this
// one lets the drawing of a page be stopped, which a file made to keep poppler busy for
// hours needs.
namespace vaskor::images {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kPdfHeader = "%PDF-";

// What the PDF standard lets a page measure, in its units (points) a side.
constexpr double kLeastPageSide = 3;
constexpr double kMostPageSide = 14400;

// poppler's settings and the sink of its messages belong to the whole process: made once,
// unless the program has poppler set up already. Its messages tell of damage it reads past,
// which is no concern of the calling program's standard error.
void preparePoppler() {
    static const bool prepared = [] {
        if (!globalParams) {
            globalParams = std::make_unique<GlobalParams>();
        }
        setErrorCallback([](ErrorCategory, Goffset, const char*) {});
        return true;
    }();
    (void)prepared;
}

std::string ofPdf(std::string_view name) {
    return " do PDF " + std::string(name);
}

std::string pageOf(int number, std::string_view name) {
    return "A pagina " + std::to_string(number) + ofPdf(name);
}

std::string tallerThanPaper(int64_t height, int width, int most) {
    return " teria " + std::to_string(height) + " pontos de altura na largura de " +
           std::to_string(width) + "; o limite e " + std::to_string(most) + " (2 m de papel)";
}

std::string inSeconds(std::chrono::milliseconds time) {
    return time.count() % 1000 == 0 ? std::to_string(time.count() / 1000) + " s"
                                    : std::to_string(time.count()) + " ms";
}

Failure unreadable(const PDFDoc& document, std::string_view name) {
    if (document.getErrorCode() == errEncrypted) {
        return Refused("imagem.pdf", "O PDF " + std::string(name) +
                                         " e protegido por senha; salve-o sem senha para imprimir");
    }
    return Refused("imagem.pdf", "O arquivo " + std::string(name) + " nao e um PDF legivel");
}

// The page as it is shown: its crop box, turned a quarter when the page says so.
struct PageSize {
    double across = 0;
    double down = 0;
};

Result<PageSize> pageSize(PDFDoc& document, int number, std::string_view name) {
    const Page* page = document.getPage(number);
    if (page == nullptr) {
        return Refused("imagem.pdf", pageOf(number, name) + " nao pode ser lida");
    }
    const double width = page->getCropWidth();
    const double height = page->getCropHeight();
    const auto fits = [](double side) { return side >= kLeastPageSide && side <= kMostPageSide; };
    if (!fits(width) || !fits(height)) {
        return Refused("imagem.pdf",
                       pageOf(number, name) + " mede " + std::to_string(std::lround(width)) +
                           " x " + std::to_string(std::lround(height)) +
                           " pt; uma pagina mede de " + std::to_string(int(kLeastPageSide)) +
                           " a " + std::to_string(int(kMostPageSide)) + " pt de lado");
    }
    const bool turned = page->getRotate() % 180 == 90;
    return turned ? PageSize{height, width} : PageSize{width, height};
}

// A page's size and its height in dots at the width it is drawn.
struct PagePlan {
    PageSize size;
    int height = 0;
};

// Every page planned and checked against the paper the limits allow, before any is drawn.
Result<std::vector<PagePlan>> planPages(PDFDoc& document, std::string_view name, int width,
                                        const PdfLimits& limits) {
    const int pages = document.getNumPages();
    if (pages <= 0) {
        return Refused("imagem.pdf", "O PDF " + std::string(name) + " nao tem paginas");
    }
    if (pages > limits.mostPages) {
        return Refused("imagem.pdf", "O PDF " + std::string(name) + " tem " +
                                         std::to_string(pages) + " paginas; o limite e " +
                                         std::to_string(limits.mostPages));
    }
    std::vector<PagePlan> plans;
    int64_t total = 0;
    for (int number = 1; number <= pages; ++number) {
        const Result<PageSize> size = pageSize(document, number, name);
        if (!size) {
            return size.Error();
        }
        const int64_t height =
            std::max<int64_t>(1, std::llround(size->down * width / size->across));
        if (height > limits.mostHeight) {
            return Refused("imagem.pdf", pageOf(number, name) +
                                             tallerThanPaper(height, width, limits.mostHeight));
        }
        total += height;
        plans.push_back({size.Value(), int(height)});
    }
    if (total > limits.mostHeight) {
        return Refused("imagem.pdf", "O PDF " + std::string(name) +
                                         tallerThanPaper(total, width, limits.mostHeight));
    }
    return plans;
}

// Pictures the file holds are checked by the size they declare, as PNG and JPEG files are:
// drawing one is a single operation, which poppler cannot be stopped in, and its data may
// inflate to gigabytes. One that declares no size poppler leaves out.
Result<> checkPictures(XRef& xref, std::string_view name) {
    for (int number = 1; number < xref.getNumObjects(); ++number) {
        const XRefEntry* entry = xref.getEntry(number, false);
        if (entry == nullptr || entry->type == xrefEntryFree) {
            continue;
        }
        const Object object = xref.fetch(number, entry->gen);
        if (!object.isStream() || !object.streamGetDict()->lookup("Subtype").isName("Image")) {
            continue;
        }
        const Object width = object.streamGetDict()->lookup("Width");
        const Object height = object.streamGetDict()->lookup("Height");
        if (!width.isNum() || !height.isNum() || !(width.getNum() >= 1 && height.getNum() >= 1)) {
            continue;
        }
        const auto side = [](const Object& value) {
            return int64_t(std::min(value.getNum(), double(INT32_MAX)));
        };
        if (Result<> size =
                CheckDeclaredSize(side(width), side(height), "do PDF " + std::string(name));
            !size) {
            return size;
        }
    }
    return Done{};
}

// poppler asks between drawing operations, and before each annotation, whether to stop.
struct Deadline {
    Clock::time_point end;
    bool passed = false;

    static bool Passed(void* data) {
        Deadline& deadline = *static_cast<Deadline*>(data);
        deadline.passed = deadline.passed || Clock::now() >= deadline.end;
        return deadline.passed;
    }
    static bool DrawAnnotation(Annot*, void* data) { return !Passed(data); }
};

// The output's grey bitmap as the page's picture; a bitmap of another size than asked for
// (poppler rounds the page's size on its own) is cut or filled with paper.
GreyImage pictureOf(const SplashBitmap& bitmap, int width, int rows) {
    GreyImage picture{width, rows, std::vector<uint8_t>(std::size_t(width) * rows, 255)};
    const int across = std::min(width, bitmap.getWidth());
    for (int y = 0; y < std::min(rows, bitmap.getHeight()); ++y) {
        const uint8_t* row = bitmap.getDataPtr() + std::ptrdiff_t(y) * bitmap.getRowSize();
        std::copy_n(row, across, picture.pixels.begin() + std::ptrdiff_t(y) * width);
    }
    return picture;
}

// Draws the pages one by one into grey, each scaled to fill width by its rows.
class PageDrawer {
  public:
    explicit PageDrawer(PDFDoc& document)
        : document_(document), output_(splashModeMono8, 1, false, paper_) {
        // Anti-aliasing off: an edge is black or white, never the grey between, so glyphs
        // come out as FreeType draws them for a bitmap (small text keeps its strokes, which
        // thresholding anti-aliased grey loses) and the dithering leaves every edge as it
        // is, while the greys of the document itself (fills, photographs) keep their tone.
        output_.setFontAntialias(false);
        output_.setVectorAntialias(false);
        output_.setFreeTypeHinting(false, false); // hinting spaces small letters unevenly
        output_.startDoc(&document_);
    }

    // Nothing when poppler gives no grey bitmap.
    std::optional<GreyImage> Draw(int number, const PageSize& size, int width, int rows,
                                  Deadline& deadline) {
        document_.displayPageSlice(&output_, number, 72.0 * width / size.across,
                                   72.0 * rows / size.down, 0, false, true, true, 0, 0, width, rows,
                                   Deadline::Passed, &deadline, Deadline::DrawAnnotation,
                                   &deadline);
        const SplashBitmap* bitmap = output_.getBitmap();
        if (bitmap == nullptr || bitmap->getMode() != splashModeMono8) {
            return std::nullopt;
        }
        return pictureOf(*bitmap, width, rows);
    }

  private:
    PDFDoc& document_;
    SplashColor paper_ = {255, 255, 255, 255};
    SplashOutputDev output_;
};

} // namespace

bool IsPdf(std::string_view bytes) {
    return bytes.starts_with(kPdfHeader);
}

Result<std::vector<PdfPage>> DrawPdfPages(std::string_view bytes, std::string_view name, int width,
                                          int dotsPerRow, const PdfLimits& limits) {
    preparePoppler();
    Deadline deadline{Clock::now() + limits.mostDrawingTime};
    // The document reads the caller's bytes in place; it owns the stream over them.
    PDFDoc document(new MemStream(bytes.data(), 0, Goffset(bytes.size()), Object(objNull)));
    if (!document.isOk()) {
        return unreadable(document, name);
    }
    const Result<std::vector<PagePlan>> plans = planPages(document, name, width, limits);
    if (!plans) {
        return plans.Error();
    }
    if (const Result<> pictures = checkPictures(*document.getXRef(), name); !pictures) {
        return pictures.Error();
    }
    PageDrawer drawer(document);
    std::vector<PdfPage> pages;
    for (const PagePlan& plan : plans.Value()) {
        const int number = int(pages.size()) + 1;
        const int rows = std::max(1, int(std::lround(double(plan.height) / dotsPerRow)));
        std::optional<GreyImage> picture = drawer.Draw(number, plan.size, width, rows, deadline);
        if (deadline.passed || Deadline::Passed(&deadline)) {
            return Refused("imagem.pdf", "O PDF " + std::string(name) + " levou mais de " +
                                             inSeconds(limits.mostDrawingTime) +
                                             " para ser desenhado");
        }
        if (!picture) {
            return Refused("imagem.pdf", pageOf(number, name) + " nao pode ser desenhada");
        }
        pages.push_back({plan.height, std::move(*picture)});
    }
    return pages;
}

} // namespace vaskor::images
