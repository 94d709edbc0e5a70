#pragma once
// A laid-out receipt as the ESC/POS bytes of one whole print job: printer reset, code
// table, content, feed and cut, and a reset after the cut. Modes are switched only when
// they change.

#include "ReceiptLayout.h"

#include <string>

namespace vaskor::receipt {

std::string EncodeEscPos(const Layout& layout);

} // namespace vaskor::receipt
