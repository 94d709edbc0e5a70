// SPDX-License-Identifier: MIT
#pragma once
// Scaling by area averaging: each new pixel is the mean of the part of the picture it
// covers. Shrinking keeps the tone of every region; enlarging by a whole number repeats
// pixels, so a black-and-white logo stays black and white. A picture already of the size
// asked for keeps its tones as they are.

#include "framework/images/ImageDecoder.h"

#include <vector>

namespace vaskor::images {

// Tones from 0 (black) to 255 (white), as the dithering takes them.
struct ToneImage {
    int width = 0;
    int height = 0;
    std::vector<float> tones; // row by row
};

ToneImage AreaScale(const GreyImage& source, int width, int height);

} // namespace vaskor::images
