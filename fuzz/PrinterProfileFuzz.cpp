// SPDX-License-Identifier: MIT
// Printer profiles chosen by a settings file of any content: the profile read is one a
// printer can be sent to (a table for the text of every table, a drawer pulse that fits
// ESC p, a paper within the limits), or it is refused with one line that leaves room in
// the reply for "; nada foi enviado".

#include "framework/base/ReplyText.h"
#include "framework/printer/PaperGeometry.h"
#include "framework/settings/ProfileSettings.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

namespace {

using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

constexpr std::string_view kNothingSent = "; nada foi enviado";

void CheckUsable(const vaskor::PrinterProfile& printer) {
    Check(printer.tables.HasAny(), "a profile read has a table to print text in");
    for (const vaskor::CodeTable table : vaskor::kCodeTables) {
        Check(printer.tables.Has(printer.tables.Serving(table)),
              "text of any table prints in one the printer has");
    }
    const vaskor::escpos::DrawerKick& drawer = printer.escpos.drawer;
    Check((drawer.pin == 2 || drawer.pin == 5) && drawer.onUnits >= 1 && drawer.onUnits <= 255 &&
              drawer.offUnits >= 1 && drawer.offUnits <= 255,
          "the drawer pulse fits ESC p");
    Check(!printer.dots || (*printer.dots >= vaskor::PaperGeometry::kNarrowestDots &&
                            *printer.dots <= vaskor::PaperGeometry::kWidestDots),
          "the profile's paper is within the limits");
    Check(!printer.columns || *printer.columns == 48 || *printer.columns == 42 ||
              *printer.columns == 32,
          "the profile's columns are those a receipt is laid out in");
}

void CheckRefusal(const vaskor::Failure& failure) {
    Check(failure.cause == vaskor::Cause::SettingsWrong, "a profile is refused, never unreachable");
    const std::string& reason = failure.reason;
    Check(!reason.empty() && reason.size() + kNothingSent.size() <= vaskor::kReplyCapacity,
          "the refusal leaves room for the end of the reply", [&] { return Escaped(reason); });
    Check(std::ranges::none_of(reason, [](char c) { return c == '\n' || c == '\r' || c == '\0'; }),
          "the refusal is one line", [&] { return Escaped(reason); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const IniFile ini = IniFile::FromText("VASKOR.INI", text);
    const vaskor::Result<vaskor::PrinterProfile> printer = vaskor::ReadPrinterProfile(ini);
    if (printer) {
        CheckUsable(printer.Value());
    } else {
        CheckRefusal(printer.Error());
    }
    return 0;
}
