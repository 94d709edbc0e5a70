// SPDX-License-Identifier: MIT
#include "framework/printer/QrImage.h"

#include "framework/printer/QrCode.h"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace vaskor {

namespace {

// Draws a QR symbol into a Raster with libqrencode. DrawQrCode has encode build the module matrix
// at the version chosen beforehand, then paints each dark module as a block of dots, moved in by
// the left margin and the quiet zone. The deleters tie the library's two objects to unique_ptr, so
// they are freed on the throwing paths too.
struct InputDeleter {
    void operator()(QRinput* input) const { QRinput_free(input); }
};
struct CodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

QRencodeMode encoderMode(QrMode mode) {
    switch (mode) {
    case QrMode::Numeric:
        return QR_MODE_NUM;
    case QrMode::Alphanumeric:
        return QR_MODE_AN;
    case QrMode::Bytes:
        break;
    }
    return QR_MODE_8;
}

// The data in one segment of the mode the size rule counted, at the version it gave: any
// cleverer segmenting could only make a smaller symbol than the one measured.
std::unique_ptr<QRcode, CodeDeleter> encode(std::string_view data, const QrPicture& picture) {
    // The levels keep the library's order, so 49 becomes QR_ECLEVEL_L + 1, which is M.
    const auto level = static_cast<QRecLevel>(QR_ECLEVEL_L + (picture.errorCorrection - 48));
    const std::unique_ptr<QRinput, InputDeleter> input(QRinput_new2(picture.version, level));
    if (!input ||
        QRinput_append(input.get(), encoderMode(QrModeOf(data)), static_cast<int>(data.size()),
                       reinterpret_cast<const unsigned char*>(data.data())) != 0) {
        throw std::runtime_error("QR Code nao pode ser desenhado");
    }
    std::unique_ptr<QRcode, CodeDeleter> code(QRcode_encodeInput(input.get()));
    // The library treats the version as a minimum and may go up when the data does not fit; that
    // symbol would be wider than the one measured.
    if (!code || code->version != picture.version) {
        throw std::runtime_error("QR Code nao pode ser desenhado na versao " +
                                 std::to_string(picture.version));
    }
    return code;
}

} // namespace

Raster DrawQrCode(std::string_view data, const QrPicture& picture, int dotsPerRow) {
    const std::unique_ptr<QRcode, CodeDeleter> code = encode(data, picture);
    const int across = picture.moduleSize;
    // With rows three dots tall, a module of 5 takes round(1.67) = 2 rows; one of 1 rounds to 0
    // and is raised to a single row.
    const int down = std::max(1, int(std::lround(double(picture.moduleSize) / dotsPerRow)));
    const int modules = code->width + 2 * kQrQuietModules;
    Raster raster(picture.left + modules * across, modules * down);
    for (int row = 0; row < code->width; ++row) {
        for (int column = 0; column < code->width; ++column) {
            // Only the lowest bit of a module's byte is its colour; the others tell what part of
            // the symbol it belongs to.
            if ((code->data[row * code->width + column] & 1) == 0) {
                continue;
            }
            const int x = picture.left + (kQrQuietModules + column) * across;
            const int y = (kQrQuietModules + row) * down;
            for (int dy = 0; dy < down; ++dy) {
                for (int dx = 0; dx < across; ++dx) {
                    raster.SetBlack(x + dx, y + dy);
                }
            }
        }
    }
    return raster;
}

} // namespace vaskor
