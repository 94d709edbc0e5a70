// SPDX-License-Identifier: MIT
#pragma once
// PNG through libpng: every colour type and bit depth, palettes, tRNS transparency,
// 16-bit samples and interlacing.

#include "framework/images/ImageDecoder.h"

namespace vaskor::images {

Result<GreyImage> DecodePng(std::string_view bytes, std::string_view name,
                            const SizeCheck& checkSize);

} // namespace vaskor::images
