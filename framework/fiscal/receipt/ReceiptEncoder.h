// SPDX-License-Identifier: MIT
#pragma once
// A laid-out receipt as the ESC/POS bytes of one whole print job: printer reset, code
// table, content, feed and cut, and a reset after the cut. Modes are switched only when
// they change. The printer's profile gives the code table's number, the QR Code's command
// and the cut.

#include "PrinterProfile.h"
#include "ReceiptLayout.h"
#include "Result.h"

#include <string>
#include <string_view>

namespace vaskor::receipt {

// logo: the commands of a picture printed first, above everything the layout holds, already
// made for the paper and the printer; they leave the printer left-justified, as a reset does.
std::string EncodeEscPos(const Layout& layout, const PrinterProfile& printer,
                         std::string_view logo = {});

// The same, once CheckWidth finds that everything fits the paper: a layout fits its lines
// by construction, and this guards the paper against a slip before a single byte leaves.
Result<std::string> EncodeFitting(const Layout& layout, const PrinterProfile& printer,
                                  std::string_view logo = {});

} // namespace vaskor::receipt
