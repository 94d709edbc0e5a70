// SPDX-License-Identifier: MIT
// Area averaging: a picture at its own size keeps its tones exactly, as the averaging itself
// would give them.

#include "framework/images/AreaScaling.h"

#include <gtest/gtest.h>

namespace vaskor::images {
namespace {

// Every grey, in an order that differs along both sides.
GreyImage greys(int width, int height, int cell = 1) {
    GreyImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(uint8_t((x / cell) * 37 + (y / cell) * 101));
        }
    }
    return image;
}

TEST(AreaScaling, APictureAtItsOwnSizeKeepsItsTonesAsAveragingGivesThem) {
    const GreyImage picture = greys(37, 23);
    const ToneImage kept = AreaScale(picture, 37, 23);
    ASSERT_EQ(kept.tones.size(), picture.pixels.size());
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        EXPECT_EQ(kept.tones[i], float(picture.pixels[i])) << i;
    }
    // The same picture drawn twice as large, each pixel a block of two by two, averages back
    // to the same tones through the scaler's whole work.
    EXPECT_EQ(AreaScale(greys(74, 46, 2), 37, 23).tones, kept.tones);
}

} // namespace
} // namespace vaskor::images
