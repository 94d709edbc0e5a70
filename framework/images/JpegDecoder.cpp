// SPDX-License-Identifier: MIT
#include "framework/images/JpegDecoder.h"

#include "framework/images/Orientation.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace vaskor::images {

namespace {

constexpr int kScaleDenominator = 8; // libjpeg decodes at M/8 of the size
// libjpeg-turbo's own tools stop at as many scans (djpeg -maxscans, TurboJPEG's scan
// limit): no encoder writes more, and a file that does is made to cost time.
constexpr int kMostScans = 500;

// libjpeg reports errors through error_exit, which jumps back to the setjmp of the step
// under way; the steps that can jump hold nothing that needs destroying.
struct ErrorTrap {
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it points to the trap
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

struct JpegReading {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    jpeg_progress_mgr progress{};
    std::string_view name;
    std::string refusal; // why the work a file asks for was refused, when it was

    JpegReading() = default;
    JpegReading(const JpegReading&) = delete;
    JpegReading& operator=(const JpegReading&) = delete;
    ~JpegReading() { jpeg_destroy_decompress(&info); } // nothing to do before it is created
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    info->err->format_message(info, trap->text);
    std::longjmp(trap->jump, 1);
}

// Warnings are not written anywhere, but a file that ends early, or whose data stops
// short, would print a picture with its bottom missing, and one whose scans do not follow
// a progression (a scan written again) only costs time: those are errors.
void onMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 &&
        (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_BOGUS_PROGRESSION)) {
        onError(info);
    }
}

void checkScans(JpegReading& reading) {
    const int scan = reading.info.input_scan_number;
    const int64_t pixels = int64_t(reading.info.image_width) * reading.info.image_height;
    if (scan > kMostScans) {
        reading.refusal = "A imagem JPEG " + std::string(reading.name) + " tem mais de " +
                          std::to_string(kMostScans) + " varreduras (scans)";
    } else if (const Result<> work = CheckDecodingWork(pixels, scan, "JPEG", reading.name); !work) {
        reading.refusal = work.Reason();
    }
}

// libjpeg calls this between rows of every scan of a file of several scans, which it takes
// in whole before the first row comes out: the scan being read is counted before its work.
void onProgress(j_common_ptr info) {
    auto* reading = static_cast<JpegReading*>(info->client_data);
    checkScans(*reading); // returns first: the jump leaves nothing to destroy
    if (!reading->refusal.empty()) {
        std::longjmp(reading->trap.jump, 1);
    }
}

bool readHeader(JpegReading& reading, std::string_view bytes) {
    reading.info.err = jpeg_std_error(&reading.trap.manager);
    reading.trap.manager.error_exit = onError;
    reading.trap.manager.emit_message = onMessage;
    if (setjmp(reading.trap.jump)) {
        return false;
    }
    jpeg_create_decompress(&reading.info);
    reading.info.client_data = &reading;
    reading.progress.progress_monitor = onProgress;
    reading.info.progress = &reading.progress;
    jpeg_mem_src(&reading.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&reading.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&reading.info, TRUE);
    return true;
}

bool isCmyk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Adobe's files store CMYK inverted (255 is no ink); others store ink.
void cmykRowToGrey(const JSAMPLE* cmyk, uint8_t* grey, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const auto clear = [&](int channel) {
            return inverted ? cmyk[channel] : 255 - cmyk[channel];
        };
        const int black = clear(3);
        grey[x] = Luminance(static_cast<uint8_t>(clear(0) * black / 255),
                            static_cast<uint8_t>(clear(1) * black / 255),
                            static_cast<uint8_t>(clear(2) * black / 255));
    }
}

bool start(JpegReading& reading, int scale) {
    if (setjmp(reading.trap.jump)) {
        return false;
    }
    reading.info.scale_num = static_cast<unsigned>(scale);
    reading.info.scale_denom = kScaleDenominator;
    // From YCbCr the grey is the Y the file stores: the same Rec. 601 weights on the same
    // stored values.
    reading.info.out_color_space = isCmyk(reading.info) ? JCS_CMYK : JCS_GRAYSCALE;
    jpeg_start_decompress(&reading.info);
    return true;
}

bool readRows(JpegReading& reading, GreyImage& grey, JSAMPLE* cmykRow) {
    if (setjmp(reading.trap.jump)) {
        return false;
    }
    jpeg_decompress_struct& info = reading.info;
    while (info.output_scanline < info.output_height) {
        uint8_t* row = grey.pixels.data() + std::size_t(info.output_scanline) * grey.width;
        JSAMPROW target = cmykRow != nullptr ? cmykRow : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmykRow != nullptr) {
            cmykRowToGrey(cmykRow, row, grey.width, info.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation =
                ExifOrientation({reinterpret_cast<const char*>(marker->data), marker->data_length});
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

// The smallest M for which M/8 of the stored width is still at least the width wanted.
int reducedScale(int storedWidth, int wanted) {
    int scale = 1;
    while (scale < kScaleDenominator &&
           (int64_t(storedWidth) * scale + kScaleDenominator - 1) / kScaleDenominator < wanted) {
        ++scale;
    }
    return scale;
}

Failure unreadable(std::string_view name, const JpegReading& reading) {
    if (!reading.refusal.empty()) {
        return Refused("imagem.jpeg", reading.refusal);
    }
    return Refused("imagem.jpeg", "A imagem JPEG ", Quoted{std::string(name)},
                   " esta danificada ou incompleta (" + std::string(reading.trap.text) + ")");
}

} // namespace

Result<GreyImage> DecodeJpeg(std::string_view bytes, std::string_view name,
                             const SizeCheck& checkSize) {
    JpegReading reading;
    reading.name = name;
    if (!readHeader(reading, bytes)) {
        return unreadable(name, reading);
    }
    const int orientation = orientationOf(reading.info);
    const bool swap = SwapsSides(orientation);
    const int64_t storedWidth = reading.info.image_width, storedHeight = reading.info.image_height;
    const int64_t width = swap ? storedHeight : storedWidth;
    const int64_t height = swap ? storedWidth : storedHeight;
    if (const Result<> fits = CheckDeclaredSize(width, height, name); !fits) {
        return fits.Error();
    }
    const Result<int> wanted = checkSize(int(width), int(height));
    if (!wanted) {
        return wanted.Error();
    }
    if (!start(reading, reducedScale(int(width), wanted.Value()))) {
        return unreadable(name, reading);
    }
    GreyImage grey{int(reading.info.output_width), int(reading.info.output_height), {}};
    grey.pixels.resize(std::size_t(grey.width) * grey.height);
    std::vector<JSAMPLE> cmykRow(isCmyk(reading.info) ? std::size_t(grey.width) * 4 : 0);
    if (!readRows(reading, grey, cmykRow.empty() ? nullptr : cmykRow.data())) {
        return unreadable(name, reading);
    }
    return Upright(grey, orientation);
}

} // namespace vaskor::images
