// SPDX-License-Identifier: MIT
#include "tests/common/TestImages.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace vaskor::test {

namespace {

// Encodes test pictures in memory as PNG or JPEG, and decodes raster commands back into dots.
// PngBytes packs each row to the file's bit depth, then libpng passes its output to this callback,
// which appends it to the string registered with png_set_write_fn. JpegBytes compresses into a
// buffer that libjpeg allocates, then can repeat the last scan. On the reading side both entry
// points share takePicture, which consumes one picture from the front of a view and leaves its
// caller to decide what may follow.
void writeToString(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

int channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Samples packed as the file stores them: big-endian 16-bit, or several to a byte.
std::vector<uint8_t> packedRow(const PngImage& image, int y) {
    const int count = image.width * channels(image.colourType);
    const uint16_t* samples = image.samples.data() + std::size_t(y) * count;
    // Bits are rounded up to whole bytes: 10 one-bit samples take (10 + 7) / 8 = 2. The zero fill
    // matters because the smaller samples are ORed in.
    std::vector<uint8_t> row((std::size_t(count) * image.bitDepth + 7) / 8, 0);
    for (int i = 0; i < count; ++i) {
        if (image.bitDepth == 16) {
            row[2 * i] = uint8_t(samples[i] >> 8);
            row[2 * i + 1] = uint8_t(samples[i]);
        } else {
            const int bit = i * image.bitDepth;
            // The first sample takes the highest bits. At 2 bits, sample 5 starts at bit 10, so it
            // goes in byte 1, shifted left by 8 - 2 - 2 = 4. A sample too large for its depth
            // would spill into the one before it.
            row[bit / 8] |= uint8_t(samples[i] << (8 - image.bitDepth - bit % 8));
        }
    }
    return row;
}

} // namespace

std::string PngBytes(const PngImage& image) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write the PNG");
    }
    png_set_write_fn(png, &out, writeToString, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.bitDepth,
                 image.colourType, image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const auto& [r, g, b] : image.palette) {
        palette.push_back({r, g, b});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    if (!image.paletteAlpha.empty()) {
        png_set_tRNS(png, info, image.paletteAlpha.data(), int(image.paletteAlpha.size()), nullptr);
    }
    if (image.transparent) {
        const auto [first, green, blue] = *image.transparent;
        // The fields are index, red, green, blue and grey. The first value is stored as both red
        // and grey, so the same array serves either colour type.
        png_color_16 colour{0, first, green, blue, first};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(packedRow(image, y));
    }
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    // png_write_image makes the seven passes of an interlaced picture itself, so all the rows must
    // be in memory first.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The DC coefficients of every component in one scan, then all of each component's AC
// coefficients in one scan each, none of them refined later.
std::vector<jpeg_scan_info> fullPrecisionScript(int components) {
    jpeg_scan_info dc{components, {0, 1, 2, 3}, 0, 0, 0, 0};
    std::vector<jpeg_scan_info> script{dc};
    for (int component = 0; component < components; ++component) {
        // Progressive JPEG allows one component per AC scan, so RGB comes to 1 + 3 = 4 scans.
        script.push_back({1, {component}, 1, 63, 0, 0});
    }
    return script;
}

// The last scan runs from its SOS marker to the EOI that ends the file: no marker can occur
// inside entropy-coded data.
std::string withLastScanRepeated(std::string jpeg, int repeats) {
    const std::size_t scan = jpeg.rfind("\xFF\xDA");
    const std::size_t end = jpeg.size() - 2;
    // The copy leaves out the EOI. In a file of 1000 bytes with its last SOS at 900, it is bytes
    // 900 to 997; two repeats inserted before the EOI make 1196 bytes.
    const std::string copy = jpeg.substr(scan, end - scan);
    std::string copies;
    for (int i = 0; i < repeats; ++i) {
        copies += copy;
    }
    return jpeg.insert(end, copies);
}

std::string JpegBytes(const JpegImage& image) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = image.components;
    info.in_color_space = image.components == 1   ? JCS_GRAYSCALE
                          : image.components == 3 ? JCS_RGB
                                                  : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (image.components == 4) {
        info.write_Adobe_marker = TRUE;
    }
    if (image.progressive) {
        jpeg_simple_progression(&info);
    }
    const std::vector<jpeg_scan_info> script = fullPrecisionScript(image.components);
    if (image.fullPrecisionScans) {
        // This replaces any script set by jpeg_simple_progression. libjpeg keeps the pointer, so
        // the vector is declared outside the if and lives until compression finishes.
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    // Extra markers must be written after jpeg_start_compress and before the first scanline;
    // libjpeg reports an error at any other time.
    if (image.exifOrientation != 0) {
        // Exif, then a little-endian TIFF header and a directory of one entry: Orientation.
        const unsigned char exif[] = {
            'E', 'x',  'i',  'f', 0,
            0,   'I',  'I',  42,  0,
            8,   0,    0,    0,   1,
            0,   0x12, 0x01, 3,   0,
            1,   0,    0,    0,   static_cast<unsigned char>(image.exifOrientation),
            0,   0,    0,    0,   0,
            0,   0};
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    }
    const std::size_t stride = std::size_t(image.width) * image.components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(image.samples.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    // jpeg_mem_dest leaves its malloc'd buffer to the caller; destroying the compressor does not
    // free it.
    std::free(buffer);
    return withLastScanRepeated(std::move(out), image.repeatsOfLastScan);
}

JpegImage FilledJpeg(int width, int height, const std::vector<uint8_t>& colour) {
    JpegImage image;
    image.width = width;
    image.height = height;
    image.components = int(colour.size());
    for (int pixel = 0; pixel < width * height; ++pixel) {
        image.samples.insert(image.samples.end(), colour.begin(), colour.end());
    }
    return image;
}

namespace {

// One picture from the front of bytes, which are left after it.
std::optional<RasterBands> takePicture(std::string_view& bytes) {
    // The explicit lengths are needed because the commands contain zero bytes; without them this
    // view would end after four.
    const std::string_view off("\x1D\x28\x44\x05\x00\x14\x01\x00\x02\x00\x1B\x61\x00", 13);
    const std::string_view on("\x1D\x28\x44\x05\x00\x14\x01\x01\x02\x01", 10);
    if (!bytes.starts_with(off)) {
        return std::nullopt;
    }
    bytes.remove_prefix(off.size());
    RasterBands read;
    while (bytes.starts_with("\x1D\x76\x30")) {
        if (bytes.size() < 8) {
            return std::nullopt;
        }
        const auto at = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
        const int rowBytes = at(4) | at(5) << 8, rows = at(6) | at(7) << 8;
        const std::size_t length = 8 + std::size_t(rowBytes) * rows;
        // Both sizes are little-endian. A band 72 bytes wide and 24 rows high is 576 dots wide and
        // 8 + 72 * 24 = 1736 bytes long. A truncated band, or one whose width differs from the
        // first, rejects the whole picture.
        if (bytes.size() < length || (read.bands > 0 && rowBytes * 8 != read.dots.width)) {
            return std::nullopt;
        }
        read.dots.width = rowBytes * 8;
        for (int i = 0; i < rowBytes * rows * 8; ++i) {
            // The highest bit is the leftmost dot: dot 10 is bit 5 of the second data byte.
            read.dots.black.push_back((at(8 + std::size_t(i) / 8) >> (7 - i % 8)) & 1);
        }
        read.dots.height += rows;
        read.largestCommand = std::max(read.largestCommand, length);
        ++read.bands;
        bytes.remove_prefix(length);
    }
    // The closing command may directly follow the opening one; the result is then a picture with 0
    // bands, not nothing.
    if (!bytes.starts_with(on)) {
        return std::nullopt;
    }
    bytes.remove_prefix(on.size());
    return read;
}

} // namespace

// The box must lie inside the dots and have an area, since neither is checked here. Two black dots
// in a 4 by 2 box give 0.25.
double BlackShare(const Dots& dots, int left, int top, int width, int height) {
    int black = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            black += dots.At(x, y);
        }
    }
    return double(black) / (width * height);
}

std::optional<RasterBands> ReadRasterBands(std::string_view bytes) {
    std::optional<RasterBands> read = takePicture(bytes);
    return bytes.empty() ? read : std::nullopt;
}

std::optional<std::vector<RasterBands>> ReadRasterPages(std::string_view bytes,
                                                        std::string_view feed) {
    std::vector<RasterBands> pages;
    while (!bytes.empty()) {
        std::optional<RasterBands> page = takePicture(bytes);
        // The last page needs its feed too. Empty input never gets here and gives an empty list,
        // not nothing.
        if (!page || !bytes.starts_with(feed)) {
            return std::nullopt;
        }
        bytes.remove_prefix(feed.size());
        pages.push_back(std::move(*page));
    }
    return pages;
}

} // namespace vaskor::test
