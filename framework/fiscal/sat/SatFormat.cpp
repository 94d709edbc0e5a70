// SPDX-License-Identifier: MIT
#include "framework/fiscal/sat/SatFormat.h"

#include "framework/fiscal/formats/FiscalFormat.h"

namespace vaskor::sat {

std::string FormatSatSerial(std::string_view digits) {
    return fiscal::ApplyMask(digits, "###.###.###");
}

// "20240315" and "143005" become "15032024143005", printed as 15/03/2024 - 14:30:05. The date must
// hold its eight digits: substr throws when it is shorter than the position asked for.
std::string FormatDateTime(std::string_view date, std::string_view time) {
    const std::string digits = std::string(date.substr(6, 2)) + std::string(date.substr(4, 2)) +
                               std::string(date.substr(0, 4)) + std::string(time);
    return fiscal::ApplyMask(digits, "##/##/#### - ##:##:##");
}

} // namespace vaskor::sat
