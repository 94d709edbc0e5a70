// SPDX-License-Identifier: MIT
#include "framework/images/AreaScaling.h"

#include <algorithm>
#include <cstdint>

namespace vaskor::images {

namespace {

// The source pixels one target pixel covers, and how much of each. Positions are counted in
// units of 1/target of a source pixel, so the overlaps are whole numbers and a uniform
// region averages to exactly its own value.
struct Span {
    int first = 0;
    std::vector<int64_t> overlaps; // of source pixels first, first + 1, ...
};

std::vector<Span> spans(int source, int target) {
    std::vector<Span> out(static_cast<std::size_t>(target));
    for (int t = 0; t < target; ++t) {
        const int64_t begin = int64_t(t) * source, end = begin + source;
        Span& span = out[std::size_t(t)];
        span.first = static_cast<int>(begin / target);
        for (int64_t s = span.first; s * target < end; ++s) {
            const int64_t overlap = std::min(end, (s + 1) * target) - std::max(begin, s * target);
            span.overlaps.push_back(overlap);
        }
    }
    return out;
}

} // namespace

ToneImage AreaScale(const GreyImage& source, int width, int height) {
    // A picture made to the size it prints at (a logo as wide as the paper): each pixel's
    // mean over itself is its own tone, exactly, so the spans need not be walked.
    if (width == source.width && height == source.height) {
        return ToneImage{width, height,
                         std::vector<float>(source.pixels.begin(), source.pixels.end())};
    }
    const std::vector<Span> across = spans(source.width, width);
    const std::vector<Span> down = spans(source.height, height);
    // Across first, one source row at a time, then down.
    std::vector<float> rows(std::size_t(width) * source.height);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.pixels.data() + std::size_t(y) * source.width;
        float* out = rows.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const Span& span = across[std::size_t(x)];
            int64_t sum = 0;
            for (std::size_t i = 0; i < span.overlaps.size(); ++i) {
                sum += span.overlaps[i] * in[span.first + int(i)];
            }
            out[x] = static_cast<float>(double(sum) / source.width);
        }
    }
    ToneImage scaled{width, height, std::vector<float>(std::size_t(width) * height)};
    std::vector<double> sums(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const Span& span = down[std::size_t(y)];
        std::fill(sums.begin(), sums.end(), 0.0);
        for (std::size_t i = 0; i < span.overlaps.size(); ++i) {
            const float* in = rows.data() + std::size_t(span.first + int(i)) * width;
            const double weight = double(span.overlaps[i]);
            for (int x = 0; x < width; ++x) {
                sums[std::size_t(x)] += weight * in[x];
            }
        }
        float* out = scaled.tones.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<float>(sums[std::size_t(x)] / source.height);
        }
    }
    return scaled;
}

} // namespace vaskor::images
