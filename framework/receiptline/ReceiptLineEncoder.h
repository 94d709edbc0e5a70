// SPDX-License-Identifier: MIT
#pragma once
// A laid-out ReceiptLine document as the ESC/POS bytes of one whole print job for a paper
// and a printer profile: each row printed from the margin in the paper's body font, with
// its underline, bold, inverted and sized runs; rules in the code table's box drawing;
// pictures at their own size, barcodes and QR Codes as the profile prints them; a cut at
// every cut and at the end.

#include "CharacterLayout.h"
#include "PrinterProfile.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace vaskor::receiptline {

struct EncodedJob {
    std::string bytes;
    CodeTable table = CodeTable::PC850; // the one the text printed in
    std::u32string absent;              // characters the table lacks, printed as '?'
    bool commandsLeftOut = false;       // {command:} bytes not sent, as the settings ask
};

// Refused, with the document's line: a picture that does not decode as a PNG or is wider
// than the paper, a barcode whose data its symbology cannot carry or that is wider than the
// paper, a QR Code too large for its level or the paper.
Result<EncodedJob> EncodeReceiptLine(const Sheet& sheet, const PaperGeometry& paper,
                                     const PrinterProfile& printer, bool sendCommands);

// The whole way from the document's text: read, laid out in the paper's columns, encoded.
Result<EncodedJob> BuildReceiptLine(std::string_view text, const PaperGeometry& paper,
                                    const PrinterProfile& printer, bool sendCommands);

} // namespace vaskor::receiptline
