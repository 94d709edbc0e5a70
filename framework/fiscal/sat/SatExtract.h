// SPDX-License-Identifier: MIT
#pragma once
// The CF-e-SAT extract: reads the XML document, lays the extract out and turns it
// into the ESC/POS bytes of one whole receipt, cut included.

#include "PaperGeometry.h"
#include "PrinterProfile.h"
#include "ReceiptLayout.h"
#include "Result.h"
#include "SatDocument.h"

#include <string>
#include <string_view>

namespace vaskor::sat {

using ExtractKind = receipt::ReceiptKind;

// The receipt's bytes, laid out for the paper in the printer's terms below the logo's
// commands (none when empty), or Refused with the reply text for the operator when the file
// cannot be used.
Result<std::string> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                 const PaperGeometry& paper, const PrinterProfile& printer,
                                 std::string_view logo = {});
// The same for a document already read.
Result<std::string> BuildExtract(const SatDocument& document, ExtractKind kind,
                                 const PaperGeometry& paper, const PrinterProfile& printer,
                                 std::string_view logo = {});

} // namespace vaskor::sat
