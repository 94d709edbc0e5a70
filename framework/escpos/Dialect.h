// SPDX-License-Identifier: MIT
#pragma once
// What ESC/POS printers of one family send differently from the others, beyond the traits
// every printer language has: the image command their firmware knows and the drawer pulse
// their drawers need.

#include "framework/escpos/EscPos.h"
#include "framework/escpos/ImageCommands.h"

namespace vaskor::escpos {

struct Dialect {
    ImageEncoding image;
    DrawerKick drawer;

    bool operator==(const Dialect&) const = default;
};

} // namespace vaskor::escpos
