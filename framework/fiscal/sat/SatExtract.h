#pragma once
// The CF-e-SAT extract: reads the XML document, lays the extract out and turns it
// into the ESC/POS bytes of one whole receipt, cut included.

#include "Result.h"

#include <string>

namespace vaskor::sat {

enum class ExtractKind { Complete, Summary };

// The receipt's bytes, or Refused with the reply text for the operator when the file
// cannot be used. columns: characters per line in font A (48, 42 or 32).
Result<std::string> BuildExtract(const std::string& xmlPath, ExtractKind kind, int columns);

} // namespace vaskor::sat
