// SPDX-License-Identifier: MIT
// PDF files from outside drawn as pages of 58 mm paper. Whatever the bytes, drawing ends
// (within the time it is given, well before libFuzzer's own timeout), and the file is
// refused in one line that leaves room for the rest of the reply, or every page comes out
// as wide as asked and no taller than the limits let the paper be.

#include "framework/base/ReplyText.h"
#include "framework/images/PdfPages.h"
#include "fuzz/FuzzSupport.h"

#include <string>
#include <string_view>

namespace {

using namespace vaskor;
using namespace std::chrono_literals;
using fuzz::Check;

constexpr int kWidth = 384;
constexpr std::string_view kNothingSent = "; nada foi enviado";

void checkRefusal(const Failure& failure) {
    Check(failure.cause == Cause::DataRefused, "a file that cannot be drawn is refused");
    const std::string reply = failure.Reply();
    Check(!failure.Reason().empty() && reply.find('\n') == std::string::npos,
          "a refusal is one line that says why", [&] { return fuzz::Escaped(reply); });
    Check(reply.size() <= kReplyCapacity && reply.ends_with(kNothingSent) && fuzz::IsUtf8(reply),
          "a refusal fits the reply", [&] { return fuzz::Escaped(reply); });
}

void checkPages(const std::vector<images::PdfPage>& pages, const images::PdfLimits& limits) {
    Check(!pages.empty() && int(pages.size()) <= limits.mostPages,
          "a PDF drawn has from one page to the most allowed");
    int total = 0;
    for (const images::PdfPage& page : pages) {
        const images::GreyImage& picture = page.picture;
        Check(picture.width == kWidth && picture.height == page.height &&
                  picture.pixels.size() == std::size_t(kWidth) * page.height,
              "a page is drawn as wide as asked, one row a dot", [&] {
                  return std::to_string(picture.width) + " x " + std::to_string(picture.height);
              });
        total += page.height;
    }
    Check(total <= limits.mostHeight, "the pages take no more paper than allowed",
          [&] { return std::to_string(total); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!images::IsPdf(bytes)) {
        return 0; // the library takes it for a picture
    }
    const images::PdfLimits limits{.mostDrawingTime = 2s};
    const Result<std::vector<images::PdfPage>> pages =
        images::DrawPdfPages(bytes, "recibo.pdf", kWidth, 1, limits);
    if (pages) {
        checkPages(pages.Value(), limits);
    } else {
        checkRefusal(pages.Error());
    }
    return 0;
}
