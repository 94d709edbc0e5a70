// SPDX-License-Identifier: MIT
#pragma once
// Tones to dots by Floyd-Steinberg error diffusion over the whole picture, before it is cut
// into bands (cutting first would leave seams). A dot is black below the middle tone, and
// what the dot misses of the tone is passed on to the neighbours still to come: 7/16 ahead,
// 3/16, 5/16 and 1/16 on the next row. The error carried never exceeds half the range, so
// pure black and pure white come out exactly as drawn, and a photograph keeps its tone: the
// share of black dots in a region is 1 - Y/255.

#include "framework/images/AreaScaling.h"
#include "framework/printer/Raster.h"

namespace vaskor::images {

// Dithers into a raster of the tones' size.
void DitherInto(const ToneImage& tones, Raster& raster);

} // namespace vaskor::images
