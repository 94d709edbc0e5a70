// SPDX-License-Identifier: MIT
#include "framework/escpos/PrinterCommands.h"

#include "framework/printer/QrCode.h"
#include "framework/printer/QrImage.h"

namespace vaskor::escpos {

std::string CutCommands(Cutter cutter, CutKind asked) {
    const std::optional<CutKind> made = CutMade(cutter, asked);
    return made ? FeedAndCut(*made) : FeedToTearBar();
}

std::string SelectTable(const TableNumbers& tables, CodeTable table) {
    // CancelKanji goes first so that bytes above 0x7F print as single characters of the chosen
    // table, not as halves of a two-byte one. A table the printer has no number for falls back to
    // number 0.
    return CancelKanji() + SelectCodeTable(tables.Of(table).value_or(0));
}

Result<std::string> QrCodeCommands(const PrinterTraits& printer, const Dialect& dialect,
                                   int errorCorrection, int moduleSize, std::string_view data,
                                   int paperDots, int left) {
    if (printer.qrCode == QrCodeMethod::Native) {
        return EncodeQrCode(errorCorrection, moduleSize, data, paperDots);
    }
    const Result<int> version = CheckQrCode(errorCorrection, moduleSize, data, paperDots);
    if (!version) {
        return version.Error();
    }
    const QrPicture picture{errorCorrection, moduleSize, version.Value(), left};
    // The picture's row scale and the encoding must come from the same command: for ESC * 1 a data
    // row covers three dots, so any other scale would distort the modules.
    return EncodeImage(DrawQrCode(data, picture, DotsPerDataRow(dialect.image.command)),
                       dialect.image);
}

} // namespace vaskor::escpos
