// SPDX-License-Identifier: MIT
#pragma once
// A fiscal receipt printed from its XML file through the session, as the entry points and
// vaskor print it: the CF-e-SAT extract or the DANFE NFC-e, laid out for the settings' paper.

#include "Layout.h"
#include "PrinterSession.h"
#include "Result.h"

#include <string>

namespace vaskor::fiscal {

// The documents a caller takes. Every existing program prints through the SAT entry
// points, so they print an NFC-e's DANFE too; the NFC-e ones take an NFC-e only, and name
// the SAT ones for a CF-e.
enum class Accepted { SatOrNfce, Nfce };

// The reply text once the printer took the whole job. Refused, with nothing sent, for a file
// that is no printable document of those accepted; Unreachable when the port failed.
Result<ReplyText> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                     receipt::ReceiptKind kind, Accepted accepted);

} // namespace vaskor::fiscal
