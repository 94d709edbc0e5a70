// SPDX-License-Identifier: MIT
#pragma once
// The CF-e-SAT extract laid out as the orientation manual prescribes, block by block,
// for the paper it is printed on.

#include "framework/fiscal/sat/SatDocument.h"
#include "framework/fiscal/sat/SatExtract.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/receipt/Layout.h"

#include <string>

namespace vaskor::sat {

receipt::Layout BuildLayout(const SatDocument& document, ExtractKind kind,
                            const PaperGeometry& paper);

// key|dEmi hEmi|vCFe|consumer document|assinaturaQRCODE
std::string QrPayload(const SatDocument& document);

} // namespace vaskor::sat
