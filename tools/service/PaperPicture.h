// SPDX-License-Identifier: MIT
#pragma once
// A preview of a job: its bytes drawn as paper by the virtual printer's renderer (Qt's
// QImage, on the offscreen platform: no display is needed), as a PNG file.

#include "PrinterGateway.h"

#include <string>
#include <string_view>

namespace vaskor::service {

// The PNG of the paper the printer would print the bytes on, playing the printer's profile
// when the virtual printer knows it. One at a time: a preview takes a core while it draws.
std::string PaperPng(std::string_view bytes, const PrinterInfo& printer);

} // namespace vaskor::service
