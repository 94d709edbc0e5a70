// SPDX-License-Identifier: MIT
#include "framework/fiscal/sat/SatExtract.h"

#include "framework/fiscal/sat/SatLayout.h"

namespace vaskor::sat {

// A refusal from ReadSatDocument is passed on unchanged, so the operator sees its own text.
Result<receipt::Job> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                  const PaperGeometry& paper) {
    const Result<SatDocument> document = ReadSatDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    return BuildExtract(document.Value(), kind, paper);
}

receipt::Job BuildExtract(const SatDocument& document, ExtractKind kind,
                          const PaperGeometry& paper) {
    receipt::Layout layout = BuildLayout(document, kind, paper);
    // Added after BuildLayout has finished, so that the cut follows all the content. Sales and
    // cancellations both get it here.
    layout.elements.emplace_back(receipt::Cut{CutKind::Full});
    return {{std::move(layout)}};
}

} // namespace vaskor::sat
