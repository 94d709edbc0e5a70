// SPDX-License-Identifier: MIT
#pragma once
// The ways the CF-e-SAT extract writes the SAT's serial number and the emission date.

#include <string>
#include <string_view>

namespace vaskor::sat {

std::string FormatSatSerial(std::string_view digits); // 900.004.019
// dEmi YYYYMMDD and hEmi HHMMSS as "dd/mm/yyyy - hh:mm:ss".
std::string FormatDateTime(std::string_view date, std::string_view time);

} // namespace vaskor::sat
