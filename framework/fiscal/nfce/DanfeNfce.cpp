// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/DanfeNfce.h"

namespace vaskor::nfce {

// The file is read and validated first and the overload below does the laying out, so a failed
// read returns its own reason before any layout starts.
Result<receipt::Job> BuildDanfe(const std::string& xmlPath, DanfeKind kind,
                                const DanfeOptions& options) {
    const Result<NfceDocument> document = ReadNfceDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    return BuildDanfe(document.Value(), kind, options);
}

Result<receipt::Job> BuildDanfe(const NfceDocument& document, DanfeKind kind,
                                const DanfeOptions& options) {
    receipt::Job job;
    for (const DanfeCopy copy : CopiesOf(document, options.contingencyCopies)) {
        Result<receipt::Layout> layout = BuildDanfeLayout(document, kind, options.paper, copy);
        if (!layout) {
            // Copies already laid out are dropped with the job, so a failure on the second copy
            // leaves no first one.
            return layout.Error();
        }
        // Each copy gets its own cut, so two contingency copies come out as separate receipts.
        layout.Value().elements.emplace_back(receipt::Cut{CutKind::Full});
        job.layouts.push_back(std::move(layout).Value());
    }
    return job;
}

} // namespace vaskor::nfce
