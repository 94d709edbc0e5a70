// SPDX-License-Identifier: MIT
#pragma once
// A ReceiptLine document printed through the session, as the entry point and vaskor print
// it: laid out for the settings' paper and printer, encoded in the printer's language and
// delivered whole.

#include "framework/base/ReplyText.h"
#include "framework/base/Result.h"
#include "framework/session/PrinterSession.h"

#include <string_view>

namespace vaskor::receiptline {

// The reply once the printer took the job, with what printed otherwise than written
// (characters the code table lacks, commands the settings leave out). Refused, with
// nothing sent, for a document that does not parse or does not fit the paper; Unreachable
// when the port failed.
Result<ReplyText> PrintReceiptLine(PrinterSession& session, std::string_view document);

} // namespace vaskor::receiptline
