// SPDX-License-Identifier: MIT
#pragma once
// PDF files written by hand for the tests, object by object with their cross-reference
// table, so that a test can give a page any size, rotation, drawing or picture, and make the
// files a hostile sender would.

#include <string>
#include <utility>
#include <vector>

namespace vaskor::test {

struct PdfPageSpec {
    PdfPageSpec(double width, double height, std::string content, int rotate = 0,
                std::string image = {})
        : width(width), height(height), content(std::move(content)), rotate(rotate),
          image(std::move(image)) {}

    double width; // the media box, in points
    double height;
    std::string content; // drawing operators, in points from the bottom left
    int rotate;
    // An image XObject (its dictionary and stream, "<< ... >> stream ... endstream"),
    // named /Im in the page's resources; none when empty.
    std::string image;
};

std::string PdfBytes(const std::vector<PdfPageSpec>& pages);

// An image XObject of 8-bit grey samples, row by row, as PdfPageSpec::image takes it; the
// size it declares may differ from the samples'.
std::string PdfGreyImage(int width, int height, const std::string& samples);

} // namespace vaskor::test
