// SPDX-License-Identifier: MIT
#include "PrinterProfile.h"

#include "QrCode.h"
#include "QrImage.h"

namespace vaskor {

// Turns a printer's profile into the bytes for a cut, a code table or a QR Code. CutCommands sends
// what CutMade decides, so both give the same answer for a cutter. QrCodeCommands either leaves
// the drawing to the printer or passes a picture through the profile's image command.
std::optional<escpos::CutKind> CutMade(Cutter cutter, escpos::CutKind asked) {
    switch (cutter) {
    case Cutter::FullOnly:
        return escpos::CutKind::Full;
    case Cutter::PartialOnly:
        return escpos::CutKind::Partial;
    case Cutter::None:
        return std::nullopt;
    case Cutter::FullAndPartial:
        break;
    }
    return asked;
}

std::string CutCommands(Cutter cutter, escpos::CutKind asked) {
    const std::optional<escpos::CutKind> made = CutMade(cutter, asked);
    return made ? escpos::FeedAndCut(*made) : escpos::FeedToTearBar();
}

std::string SelectTable(const TableNumbers& tables, CodeTable table) {
    // A table the profile has no number for selects number 0 rather than failing.
    return escpos::CancelKanji() + escpos::SelectCodeTable(tables.Of(table).value_or(0));
}

Result<std::string> QrCodeCommands(const PrinterProfile& printer, int errorCorrection,
                                   int moduleSize, std::string_view data, int paperDots,
                                   bool centred) {
    if (printer.qrCode == QrCodeMethod::Native) {
        return EncodeQrCode(errorCorrection, moduleSize, data, paperDots);
    }
    // The native path checks inside EncodeQrCode; here the check comes first because the drawing
    // needs its version, and because it keeps width within paperDots.
    const Result<int> version = CheckQrCode(errorCorrection, moduleSize, data, paperDots);
    if (!version) {
        return version.Error();
    }
    const int width = QrSymbolDots(data, errorCorrection, moduleSize);
    // The width includes the quiet zone: version 1 with module 4 is 29 * 4 = 116 dots, so on 576
    // dots the left margin is 230.
    const escpos::QrPicture picture{errorCorrection, moduleSize, version.Value(),
                                    centred ? (paperDots - width) / 2 : 0};
    return escpos::EncodeImage(escpos::DrawQrCode(data, picture, printer.image.command),
                               printer.image);
}

} // namespace vaskor
