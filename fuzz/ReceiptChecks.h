// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets of the fiscal readers check of a receipt they laid out: every line
// and symbol fits the paper, and its bytes reach the printer (the virtual printer's parser)
// as whole commands it knows.

#include "framework/receipt/Layout.h"

#include <string>

namespace vaskor::fuzz {

void CheckLayout(const receipt::Layout& layout);

// The receipt as the printer reads it: known commands only, one line feed per text line,
// barcodes the printer can draw, and a reset, cut and reset around it all.
void CheckPrinterReads(const receipt::Layout& layout, const std::string& bytes);

} // namespace vaskor::fuzz
