// SPDX-License-Identifier: MIT
#include "SatExtract.h"

#include "ReceiptEncoder.h"
#include "SatLayout.h"

namespace vaskor::sat {

Result<std::string> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                 const PaperGeometry& paper, std::string_view logo) {
    const Result<SatDocument> document = ReadSatDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    return BuildExtract(document.Value(), kind, paper, logo);
}

Result<std::string> BuildExtract(const SatDocument& document, ExtractKind kind,
                                 const PaperGeometry& paper, std::string_view logo) {
    return receipt::EncodeFitting(BuildLayout(document, kind, paper), logo);
}

} // namespace vaskor::sat
