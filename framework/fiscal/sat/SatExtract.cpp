#include "SatExtract.h"

#include "ReceiptEncoder.h"
#include "SatDocument.h"
#include "SatLayout.h"

namespace vaskor::sat {

Result<std::string> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                 const PaperGeometry& paper) {
    const Result<SatDocument> document = ReadSatDocument(xmlPath);
    if (!document) {
        return document.Error();
    }
    const receipt::Layout layout = BuildLayout(document.Value(), kind, paper);
    // The layout fits lines by construction; this guards the paper against a slip
    // before a single byte leaves.
    if (const Result<> fits = receipt::CheckWidth(layout); !fits) {
        return Refused(fits.Reason() + "; nada foi enviado");
    }
    return receipt::EncodeEscPos(layout);
}

} // namespace vaskor::sat
