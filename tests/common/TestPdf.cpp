// SPDX-License-Identifier: MIT
#include "tests/common/TestPdf.h"

#include <cstdio>

namespace vaskor::test {

namespace {

// Builds a PDF as one string: the objects are collected first, then written out while their
// offsets are noted for the cross-reference table. An object's number is its index in the list
// plus one, so references are worked out from the list's length before the objects they name are
// added. Any change to the order of the pushes must keep these numbers in step.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string stream(const std::string& dictionary, const std::string& data) {
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

} // namespace

std::string PdfGreyImage(int width, int height, const std::string& samples) {
    return stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                      std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                  samples);
}

// Objects 1 and 2 are the catalogue and the page tree; each page is followed by its content
// and its picture.
std::string PdfBytes(const std::vector<PdfPageSpec>& pages) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (const PdfPageSpec& page : pages) {
        // The first page is 3, its content 4 and its picture 5, so the next page is 6, or 5 when
        // there is no picture.
        const int at = int(objects.size()) + 1;
        kids += std::to_string(at) + " 0 R ";
        const std::string resources =
            page.image.empty() ? "" : "/XObject << /Im " + std::to_string(at + 2) + " 0 R >>";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) +
                          " " + number(page.height) + "] /Rotate " + std::to_string(page.rotate) +
                          " /Contents " + std::to_string(at + 1) + " 0 R /Resources << " +
                          resources + " >> >>");
        objects.push_back(stream("", page.content));
        if (!page.image.empty()) {
            objects.push_back(page.image);
        }
    }
    // This slot was held empty until now because the kids are known only after the loop.
    objects[1] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    std::string file = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t table = file.size();
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        // An entry must be exactly 20 bytes, hence the space before the newline. Object 1 follows
        // the 9-byte header, so its offset is written as 0000000009.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        file += entry;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
            " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return file;
}

} // namespace vaskor::test
