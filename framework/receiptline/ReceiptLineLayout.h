// SPDX-License-Identifier: MIT
#pragma once
// A ReceiptLine document as the library's printer-neutral layout, for any printer language
// to encode: each row a text line from the margin in the paper's body font, its runs with
// their underline, bold, reverse and size; rules and table borders in box drawing; pictures
// at their own size within their part of the line; barcodes and QR Codes centred; a cut at
// every cut and at the end.

#include "framework/base/Result.h"
#include "framework/receipt/Layout.h"
#include "framework/receiptline/CharacterLayout.h"

#include <string_view>

namespace vaskor::receiptline {

struct ReceiptLineReceipt {
    receipt::Layout layout;
    bool commandsLeftOut = false; // {command:} bytes not sent, as the settings ask
};

// The sheet's columns are the paper's. dotsPerPictureRow: the paper a row of the printer
// language's picture data covers. Refused, with the document's line: a picture that does not
// decode as a PNG or is wider than the paper, a barcode whose data its symbology cannot carry
// or that is wider than the paper, a QR Code too large for its level or the paper.
Result<ReceiptLineReceipt> ToReceipt(const Sheet& sheet, const PaperGeometry& paper,
                                     int dotsPerPictureRow, bool sendCommands);

// The whole way from the document's text: read, laid out in the paper's columns, made a
// receipt.
Result<ReceiptLineReceipt> ReceiptOf(std::string_view text, const PaperGeometry& paper,
                                     int dotsPerPictureRow, bool sendCommands);

} // namespace vaskor::receiptline
