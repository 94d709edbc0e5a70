// SPDX-License-Identifier: MIT
#include "framework/images/Dithering.h"

#include <utility>
#include <vector>

namespace vaskor::images {

// Rows are scanned in alternate directions (serpentine), which breaks up the "worms" that
// one direction leaves in even tones; the error goes ahead in the direction of the scan.
void DitherInto(const ToneImage& tones, Raster& raster) {
    const int width = tones.width;
    // One cell of margin each side, so that the neighbours of the edge pixels exist.
    std::vector<float> current(std::size_t(width) + 2, 0.0f), next(current.size(), 0.0f);
    for (int y = 0; y < tones.height; ++y) {
        const float* row = tones.tones.data() + std::size_t(y) * width;
        const bool forward = y % 2 == 0;
        const int step = forward ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const std::size_t cell = std::size_t(x) + 1;
            const float wanted = row[x] + current[cell];
            const bool black = wanted < 128.0f;
            if (black) {
                raster.SetBlack(x, y);
            }
            const float error = wanted - (black ? 0.0f : 255.0f);
            current[cell + step] += error * (7.0f / 16);
            next[cell - step] += error * (3.0f / 16);
            next[cell] += error * (5.0f / 16);
            next[cell + step] += error * (1.0f / 16);
        }
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0.0f);
    }
}

} // namespace vaskor::images
