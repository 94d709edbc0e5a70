// SPDX-License-Identifier: MIT
#pragma once
// JPEG through libjpeg-turbo: baseline and progressive, colour, greyscale and CMYK (Adobe's
// inverted CMYK included), turned upright by its EXIF orientation. A photograph far wider
// than the paper is decoded at a fraction of its size, which libjpeg does for little cost.
// A file of more scans than any encoder writes, or more work than kMostPixelPasses, is
// refused as soon as its scans show it.

#include "framework/images/ImageDecoder.h"

namespace vaskor::images {

Result<GreyImage> DecodeJpeg(std::string_view bytes, std::string_view name,
                             const SizeCheck& checkSize);

} // namespace vaskor::images
