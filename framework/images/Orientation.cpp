// SPDX-License-Identifier: MIT
#include "framework/images/Orientation.h"

#include <cstdint>
#include <optional>

namespace vaskor::images {

namespace {

// Finds in a photograph's Exif data how it was held, and rearranges its pixels to stand upright.
// ExifOrientation walks the first TIFF directory through TiffReader and answers 1 when a read runs
// past the data, so damaged metadata does not stop a picture from printing. The JPEG decoder asks
// for the orientation first, uses SwapsSides to check the size as it will print, and gives the
// same number to Upright once the rows are decoded.
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
// An entry is two bytes of tag, two of type, four of count and four of value, which puts the value
// at offset 8.
constexpr std::size_t kEntryBytes = 12;

// Reading the TIFF structure in its own byte order, every read bounds-checked.
class TiffReader {
  public:
    explicit TiffReader(std::string_view tiff) : tiff_(tiff) {}

    bool BigEndian() const { return tiff_.starts_with("MM\0*"); }
    bool Sound() const { return BigEndian() || tiff_.starts_with(std::string_view("II*\0", 4)); }

    std::optional<uint32_t> Read(std::size_t at, std::size_t bytes) const {
        // Comparing with what is left, rather than adding at and bytes, keeps a huge offset from
        // wrapping round. With 20 bytes of data, 4 bytes at 18 are refused because only 2 remain.
        if (at > tiff_.size() || bytes > tiff_.size() - at) {
            return std::nullopt;
        }
        uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const uint32_t byte = static_cast<uint8_t>(tiff_[at + i]);
            // The bytes 01 12 make 0x0112 in big-endian order and 0x1201 in little-endian. More
            // than four bytes would not fit the value.
            value |= BigEndian() ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
        }
        return value;
    }

  private:
    std::string_view tiff_;
};

} // namespace

int ExifOrientation(std::string_view app1) {
    constexpr std::string_view kExifHeader("Exif\0\0", 6);
    if (!app1.starts_with(kExifHeader)) {
        return 1;
    }
    // Offsets in TIFF data count from its own first byte, so the Exif header is cut off before any
    // is used.
    const TiffReader tiff(app1.substr(kExifHeader.size()));
    const std::optional<uint32_t> firstDirectory = tiff.Sound() ? tiff.Read(4, 4) : std::nullopt;
    const std::optional<uint32_t> entries =
        firstDirectory ? tiff.Read(*firstDirectory, 2) : std::nullopt;
    for (uint32_t i = 0; entries && i < *entries; ++i) {
        // The entries follow a two-byte count: for a directory at 8 they start at 10, 22, 34 and
        // so on.
        const std::size_t entry = *firstDirectory + 2 + i * kEntryBytes;
        const std::optional<uint32_t> tag = tiff.Read(entry, 2);
        const std::optional<uint32_t> type = tiff.Read(entry + 2, 2);
        // Running off the data ends the search, so a false count costs no more steps than the
        // segment has entries.
        if (!tag || !type) {
            return 1;
        }
        if (*tag == kOrientationTag && *type == kShortType) {
            // A short fills the first two bytes of the four-byte value field in either byte order,
            // so reading all four would go wrong in big-endian data.
            const std::optional<uint32_t> value = tiff.Read(entry + 8, 2);
            return value && *value >= 1 && *value <= 8 ? int(*value) : 1;
        }
    }
    return 1;
}

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// Each upright pixel (x, y) comes from one stored pixel: the orientation says which.
GreyImage Upright(const GreyImage& stored, int orientation) {
    // Orientation 1 and numbers out of range give back a plain copy.
    if (orientation < 2 || orientation > 8) {
        return stored;
    }
    const int w = stored.width, h = stored.height;
    const bool swap = SwapsSides(orientation);
    GreyImage upright{swap ? h : w, swap ? w : h, std::vector<uint8_t>(stored.pixels.size())};
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            // (sx, sy) is the stored pixel to copy. For orientation 6 a stored 4 x 3 picture
            // becomes 3 x 4, and upright (0, 0) comes from stored (0, 2), the bottom left corner.
            // In cases 5 to 8, x stays below h and y below w, so the swapped coordinates remain
            // inside the stored picture.
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break; // mirrored left to right
            case 3:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break; // turned half way
            case 4:
                sy = h - 1 - y;
                break; // mirrored top to bottom
            case 5:
                sx = y;
                sy = x;
                break; // mirrored along the diagonal
            case 6:
                sx = y;
                sy = h - 1 - x;
                break; // stored a quarter anticlockwise
            case 7:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break; // mirrored along the other one
            case 8:
                sx = w - 1 - y;
                sy = x;
                break; // stored a quarter clockwise
            }
            // The two row lengths differ when the sides are swapped: the target steps by the
            // upright width, the source by the stored one.
            upright.pixels[std::size_t(y) * upright.width + x] =
                stored.pixels[std::size_t(sy) * w + sx];
        }
    }
    return upright;
}

} // namespace vaskor::images
