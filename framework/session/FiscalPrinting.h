// SPDX-License-Identifier: MIT
#pragma once
// A fiscal receipt printed from its XML file through the session, as the entry points and
// vaskor print it: the CF-e-SAT extract or the DANFE NFC-e, laid out for the settings' paper.

#include "framework/base/Result.h"
#include "framework/receipt/Layout.h"
#include "framework/session/PrinterSession.h"

#include <string>
#include <string_view>

namespace vaskor::fiscal {

// The documents a caller takes. Every existing program prints through the SAT entry
// points, so they print an NFC-e's DANFE too; the NFC-e ones take an NFC-e only, and name
// the SAT ones for a CF-e.
enum class Accepted { SatOrNfce, Nfce };

// The reply text once the printer took the whole job. Refused, with nothing sent, for a file
// that is no printable document of those accepted; Unreachable when the port failed.
Result<ReplyText> PrintFiscalReceipt(PrinterSession& session, const std::string& path,
                                     receipt::ReceiptKind kind, Accepted accepted);

// The same for a document already in memory, its text as its file holds it (a print
// service's job): nothing is read from disk.
Result<ReplyText> PrintFiscalText(PrinterSession& session, std::string_view contents,
                                  receipt::ReceiptKind kind, Accepted accepted);

// Whether PrintFiscalText would print it, without sending anything: refused as it refuses,
// so that a document is checked before it is taken.
Result<> CheckFiscalText(PrinterSession& session, std::string_view contents,
                         receipt::ReceiptKind kind, Accepted accepted);

} // namespace vaskor::fiscal
