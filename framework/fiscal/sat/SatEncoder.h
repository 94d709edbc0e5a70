#pragma once
// The laid-out extract as the ESC/POS bytes of one whole receipt: printer reset, code
// table, content, feed and cut, and a reset after the cut. Modes are switched only when
// they change.

#include "SatLayout.h"

#include <string>

namespace vaskor::sat {

std::string EncodeEscPos(const Layout& layout);

} // namespace vaskor::sat
