// SPDX-License-Identifier: MIT
#include "framework/images/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <utility>

namespace vaskor::images {

namespace {

constexpr std::size_t kMostChunkBytes = 8 << 20; // text and profile chunks are not for us
constexpr int kAdam7Passes = 7;                  // an interlaced picture's

// One file being read. libpng reports errors by longjmp back to the setjmp of the step
// under way; the steps that can jump hold nothing that needs destroying.
struct PngReading {
    // A view, not a copy: the bytes given to DecodePng must outlive the reading.
    std::string_view input;
    // Offset of the next byte to hand to libpng; readInput keeps it from ever passing the end of
    // input.
    std::size_t at = 0;
    char error[200] = "";
    png_structp png = nullptr;
    png_infop info = nullptr;

    // libpng keeps this object's address for its callbacks, and a copy would destroy the same two
    // structures a second time.
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;
    explicit PngReading(std::string_view bytes) : input(bytes) {}
    // Also right after a readHeader that failed halfway, since libpng accepts null structures
    // here.
    ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }
};

// libpng requires that an error handler never returns, hence the jump. The message is copied first
// for unreadable to quote; at most 199 characters are written into a zeroed array, so it stays
// terminated.
void onError(png_structp png, png_const_charp message) {
    auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    std::strncpy(reading->error, message, sizeof reading->error - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {} // the library writes nothing anywhere

void readInput(png_structp png, png_bytep out, std::size_t length) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    // Compared with the bytes left rather than as at + length, a sum that could wrap; the
    // subtraction cannot, as at never exceeds the size.
    if (length > reading->input.size() - reading->at) {
        png_error(png, "the file ends before the image does");
    }
    std::memcpy(out, reading->input.data() + reading->at, length);
    reading->at += length;
}

// Every colour type and depth becomes 8-bit RGBA, with no gamma transformation: the
// values stay as stored.
void askForRgba(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    // Scales instead of dropping the low byte: a sample of 0x00FF becomes 1, not 0.
    png_set_scale_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // Pictures without transparency get an opaque fourth byte. With a tRNS chunk the expansion
    // above already makes the alpha channel, so no filler is added.
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Comes after every request above: it brings info up to date with them, and readPixels then
    // checks the row size of the converted picture.
    png_read_update_info(png, info);
}

bool readHeader(PngReading& reading) {
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, onError, onWarning);
    reading.info = reading.png ? png_create_info_struct(reading.png) : nullptr;
    if (reading.info == nullptr) {
        std::strcpy(reading.error, "out of memory");
        return false;
    }
    // Returns 0 when set and 1 when onError jumps back. The jump is valid only while this function
    // is running, which is why readPixels sets its own.
    if (setjmp(png_jmpbuf(reading.png))) {
        return false;
    }
    png_set_read_fn(reading.png, &reading, readInput);
    png_set_user_limits(reading.png, kMostSourceSide, kMostSourceSide);
    png_set_chunk_malloc_max(reading.png, kMostChunkBytes);
    png_read_info(reading.png, reading.info);
    return true;
}

bool readPixels(PngReading& reading, png_bytepp rows) {
    if (setjmp(png_jmpbuf(reading.png))) {
        return false;
    }
    askForRgba(reading.png, reading.info);
    // The caller laid the rows out at width * 4 bytes each; a longer row would be written past its
    // place. png_error jumps to the setjmp above, so this too ends as false.
    if (png_get_rowbytes(reading.png, reading.info) !=
        4 * png_get_image_width(reading.png, reading.info)) {
        png_error(reading.png, "unexpected row layout");
    }
    png_read_image(reading.png, rows);
    return true;
}

// The size in the header chunk, which comes first: read before libpng is given the file.
std::optional<std::pair<int64_t, int64_t>> declaredSize(std::string_view bytes) {
    constexpr std::size_t kHeaderEnd = 8 + 8 + 8; // signature, chunk length and type, size
    // The type follows the 8-byte signature and the 4-byte length, so it is at 12, the width at 16
    // and the height at 20.
    if (bytes.size() < kHeaderEnd || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const auto bigEndian = [&](std::size_t at) {
        int64_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            // The cast keeps a byte of 0x80 or more from turning negative and spoiling the sum; 00
            // 00 02 40 gives 576.
            value = value << 8 | static_cast<uint8_t>(bytes[i]);
        }
        return value;
    };
    return std::pair{bigEndian(16), bigEndian(20)};
}

Failure unreadable(std::string_view name, const PngReading& reading) {
    return Refused("imagem.png", "A imagem PNG ", Quoted{std::string(name)},
                   " esta danificada ou incompleta (" + std::string(reading.error) + ")");
}

} // namespace

Result<GreyImage> DecodePng(std::string_view bytes, std::string_view name,
                            const SizeCheck& checkSize) {
    // Without a readable size the check is skipped, and libpng reports what is wrong with the
    // file.
    if (const auto declared = declaredSize(bytes)) {
        if (const Result<> fits = CheckDeclaredSize(declared->first, declared->second, name);
            !fits) {
            return fits.Error();
        }
    }
    PngReading reading(bytes);
    if (!readHeader(reading)) {
        return unreadable(name, reading);
    }
    const int64_t width = png_get_image_width(reading.png, reading.info);
    const int64_t height = png_get_image_height(reading.png, reading.info);
    const bool interlaced = png_get_interlace_type(reading.png, reading.info) != PNG_INTERLACE_NONE;
    if (const Result<> work =
            CheckDecodingWork(width * height, interlaced ? kAdam7Passes : 1, "PNG", name);
        !work) {
        return work.Error();
    }
    // Asked before the pixel buffer is allocated, so a refused picture costs only its header. The
    // accepted width is not used here: decoding is at full size.
    if (const Result<int> accepted = checkSize(int(width), int(height)); !accepted) {
        return accepted.Error();
    }
    // Both buffers belong to this frame, not to readPixels, so a jump out of libpng skips no
    // destructor. A picture of 576 by 100 takes 230400 bytes.
    std::vector<uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = rgba.data() + y * static_cast<std::size_t>(width) * 4;
    }
    if (!readPixels(reading, rows.data())) {
        return unreadable(name, reading);
    }
    return GreyFromRgba(rgba.data(), static_cast<int>(width), static_cast<int>(height));
}

} // namespace vaskor::images
