// SPDX-License-Identifier: MIT
#pragma once
// A laid-out receipt as the ESC/POS bytes of one whole print job: printer reset, code
// table, content, feed and cut, and a reset after the cut. Modes are switched only when
// they change.

#include "ReceiptLayout.h"
#include "Result.h"

#include <string>

namespace vaskor::receipt {

std::string EncodeEscPos(const Layout& layout);

// The same, once CheckWidth finds that everything fits the paper: a layout fits its lines
// by construction, and this guards the paper against a slip before a single byte leaves.
Result<std::string> EncodeFitting(const Layout& layout);

} // namespace vaskor::receipt
