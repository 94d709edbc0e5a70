// SPDX-License-Identifier: MIT
#pragma once
// The EXIF orientation of a photograph: how the stored picture must be turned to stand
// upright. Cameras store the sensor's rows and say in the Exif data how they were held.

#include "framework/images/ImageDecoder.h"

#include <string_view>

namespace vaskor::images {

// The Orientation tag (1 to 8) of the TIFF data of an APP1 "Exif" segment; 1 (as stored)
// when the segment has none or is not sound.
int ExifOrientation(std::string_view app1);

// Orientations 5 to 8 turn the picture a quarter: its width becomes its height.
bool SwapsSides(int orientation);

GreyImage Upright(const GreyImage& stored, int orientation);

} // namespace vaskor::images
