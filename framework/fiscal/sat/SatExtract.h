// SPDX-License-Identifier: MIT
#pragma once
// The CF-e-SAT extract as one print job: the XML document read and the extract laid out
// for the paper as a whole receipt, cut included.

#include "framework/base/Result.h"
#include "framework/fiscal/sat/SatDocument.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/receipt/Layout.h"

#include <string>

namespace vaskor::sat {

using ExtractKind = receipt::ReceiptKind;

// The receipt laid out for the paper, or Refused with the reply text for the operator when
// the file cannot be used.
Result<receipt::Job> BuildExtract(const std::string& xmlPath, ExtractKind kind,
                                  const PaperGeometry& paper);
// The same for a document already read.
receipt::Job BuildExtract(const SatDocument& document, ExtractKind kind,
                          const PaperGeometry& paper);

} // namespace vaskor::sat
