// SPDX-License-Identifier: MIT
#include "DanfeNfce.h"

#include "ReceiptEncoder.h"

namespace vaskor::nfce {

Result<std::string> BuildDanfe(const std::string& xmlPath, DanfeKind kind,
                               const DanfeOptions& options, std::string_view logo) {
    const Result<NfceDocument> document = ReadNfceDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    return BuildDanfe(document.Value(), kind, options, logo);
}

Result<std::string> BuildDanfe(const NfceDocument& document, DanfeKind kind,
                               const DanfeOptions& options, std::string_view logo) {
    std::string job;
    // Two passes when the document awaits authorisation and contingencyCopies is above 1,
    // otherwise one.
    for (const DanfeCopy copy : CopiesOf(document, options.contingencyCopies)) {
        const Result<receipt::Layout> layout =
            BuildDanfeLayout(document, kind, options.paper, copy);
        if (!layout) {
            // Leaving here drops whatever job has gathered, so a failure on the second copy never
            // hands back the first alone.
            return layout.Error();
        }
        // The logo is passed again for each copy, since every copy is encoded as a receipt of its
        // own.
        const Result<std::string> bytes =
            receipt::EncodeFitting(layout.Value(), options.printer, logo);
        if (!bytes) {
            return bytes.Error();
        }
        job += bytes.Value();
    }
    return job;
}

} // namespace vaskor::nfce
