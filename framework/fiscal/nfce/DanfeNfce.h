// SPDX-License-Identifier: MIT
#pragma once
// The DANFE NFC-e as one print job: the XML document read, each copy it needs laid out for
// the paper, and the ESC/POS bytes of every copy, each a whole receipt with its cut.

#include "DanfeLayout.h"
#include "NfceDocument.h"
#include "PaperGeometry.h"
#include "PrinterProfile.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace vaskor::nfce {

struct DanfeOptions {
    PaperGeometry paper;
    int contingencyCopies = 2; // [Impressora] ViasContingencia
    PrinterProfile printer;    // [Impressora] Perfil: what the bytes are made for
};

// The job's bytes, each copy below the logo's commands (none when empty), or Refused with the
// reply text for the operator when the file is not a printable NFC-e or its QR Code cannot
// be printed readable on the paper: nothing is sent then, not even a first copy.
Result<std::string> BuildDanfe(const std::string& xmlPath, DanfeKind kind,
                               const DanfeOptions& options, std::string_view logo = {});
// The same for a document already read.
Result<std::string> BuildDanfe(const NfceDocument& document, DanfeKind kind,
                               const DanfeOptions& options, std::string_view logo = {});

} // namespace vaskor::nfce
