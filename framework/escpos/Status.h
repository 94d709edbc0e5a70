// SPDX-License-Identifier: MIT
#pragma once
// The real-time status queries of ESC/POS (DLE EOT) and what their answer bytes mean.

#include "framework/base/Result.h"
#include "framework/ports/Transport.h"
#include "framework/printer/PrinterStatus.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace vaskor::escpos {

// DLE EOT n: n = 1 for on line and drawer, 4 for the paper sensors.
std::string StatusRequest(StatusQuery query);

// A status answer has the form 0xx1xx10: anything else is not one.
bool IsStatusByte(uint8_t byte);

// Whether the answer says the query's second state: off line, paper end, paper near end,
// or the drawer sensor's bit set.
bool InSecondState(StatusQuery query, uint8_t byte);

// The printer's answer on a port that carries answers: the first byte that comes after the
// query, which must be a status byte (a device that sends anything else, a web page or a
// line at the wrong speed, is no printer in some state).
Result<uint8_t> AskStatus(Transport& port, StatusQuery query, std::chrono::milliseconds timeout);

} // namespace vaskor::escpos
