// SPDX-License-Identifier: MIT
#include "SatExtract.h"

#include "ReceiptEncoder.h"
#include "SatLayout.h"

namespace vaskor::sat {

// Turns a CF-e-SAT XML file into receipt bytes in three steps, read, lay out and encode; this
// overload only reads, then hands the document to the second one, and a read error is returned
// unchanged before any layout is built.
Result<std::string> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                 const PaperGeometry& paper, const PrinterProfile& printer,
                                 std::string_view logo) {
    const Result<SatDocument> document = ReadSatDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    return BuildExtract(document.Value(), kind, paper, printer, logo);
}

Result<std::string> BuildExtract(const SatDocument& document, ExtractKind kind,
                                 const PaperGeometry& paper, const PrinterProfile& printer,
                                 std::string_view logo) {
    return receipt::EncodeFitting(BuildLayout(document, kind, paper), printer, logo);
}

} // namespace vaskor::sat
