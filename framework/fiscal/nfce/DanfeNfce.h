// SPDX-License-Identifier: MIT
#pragma once
// The DANFE NFC-e as one print job: the XML document read and each copy it needs laid out
// for the paper, each a whole receipt with its cut.

#include "framework/base/Result.h"
#include "framework/fiscal/nfce/DanfeLayout.h"
#include "framework/fiscal/nfce/NfceDocument.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/receipt/Layout.h"

#include <string>

namespace vaskor::nfce {

struct DanfeOptions {
    PaperGeometry paper;
    int contingencyCopies = 2; // [Impressora] ViasContingencia
};

// Every copy laid out, or Refused with the reply text for the operator when the file is not
// a printable NFC-e or its QR Code cannot be printed readable on the paper: nothing is sent
// then, not even a first copy.
Result<receipt::Job> BuildDanfe(const std::string& xmlPath, DanfeKind kind,
                                const DanfeOptions& options);
// The same for a document already read.
Result<receipt::Job> BuildDanfe(const NfceDocument& document, DanfeKind kind,
                                const DanfeOptions& options);

} // namespace vaskor::nfce
