// SPDX-License-Identifier: MIT
#pragma once
// The DANFE NFC-e laid out for the paper it is printed on, its divisions in the manual's
// order with the QR Code centred below the consumer and the identification, as a receipt
// printer shows it: I header, II items, III totals, IV key query, VI consumer,
// VII identification and protocol, V QR Code, VIII fiscal messages, IX the contributor's.

#include "framework/base/Result.h"
#include "framework/fiscal/nfce/NfceDocument.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/receipt/Layout.h"

#include <vector>

namespace vaskor::nfce {

// The summarised DANFE leaves out the items, except in contingency, where the contingency
// manual makes them mandatory.
using DanfeKind = receipt::ReceiptKind;

// A DANFE pending authorisation in contingency is printed twice, each copy marked beside
// the emission date-time; any other is one copy without a mark.
enum class DanfeCopy { Only, Consumer, Establishment };

// The copies the document prints: the consumer's and the establishment's while it waits for
// authorisation in contingency, unless contingencyCopies is 1 (where the state waives the
// second); one once authorised, or for a document issued normally.
std::vector<DanfeCopy> CopiesOf(const NfceDocument& document, int contingencyCopies);

// Refused, with the reason, when the QR Code cannot be printed readable on this paper.
Result<receipt::Layout> BuildDanfeLayout(const NfceDocument& document, DanfeKind kind,
                                         const PaperGeometry& paper,
                                         DanfeCopy copy = DanfeCopy::Only);

} // namespace vaskor::nfce
