// SPDX-License-Identifier: MIT
#include "SatFormat.h"

#include "ReceiptFormat.h"

namespace vaskor::sat {

// Puts bare digits in print order and punctuates them through masks.
std::string FormatSatSerial(std::string_view digits) {
    return receipt::ApplyMask(digits, "###.###.###");
}

std::string FormatDateTime(std::string_view date, std::string_view time) {
    // "20240315" and "142530" become "15032024142530"; substr throws std::out_of_range when date
    // has fewer than six characters.
    const std::string digits = std::string(date.substr(6, 2)) + std::string(date.substr(4, 2)) +
                               std::string(date.substr(0, 4)) + std::string(time);
    return receipt::ApplyMask(digits, "##/##/#### - ##:##:##");
}

} // namespace vaskor::sat
