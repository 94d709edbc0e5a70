// SPDX-License-Identifier: MIT
#include "SatExtract.h"

#include "ReceiptEncoder.h"
#include "SatLayout.h"

namespace vaskor::sat {

Result<std::string> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                 const PaperGeometry& paper) {
    const Result<SatDocument> document = ReadSatDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    return BuildExtract(document.Value(), kind, paper);
}

Result<std::string> BuildExtract(const SatDocument& document, ExtractKind kind,
                                 const PaperGeometry& paper) {
    return receipt::EncodeFitting(BuildLayout(document, kind, paper));
}

} // namespace vaskor::sat
