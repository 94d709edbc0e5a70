// SPDX-License-Identifier: MIT
#pragma once
// The NF-e's date-times ("2026-11-14T09:30:15-03:00"): a local time with the offset from UTC
// it was written in. The schema allows whole-hour offsets only.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::nfce {

struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    int offsetHours = 0; // -03:00 is -3

    bool operator==(const DateTime&) const = default;
};

// AAAA-MM-DDThh:mm:ss followed by -hh:00 or +hh:00 (-11 to +12), the day one that exists.
std::optional<DateTime> ParseDateTime(std::string_view text);

// "14/11/2026 09:30:15": the local time as the DANFE prints it, without the offset.
std::string FormatDateTime(const DateTime& moment);

// The same instant as the clock shows it at another offset: the authoriser's reply time
// (dhRecbto, at its own offset) as the issuer's clock showed it (the offset of dhEmi).
DateTime AtOffset(const DateTime& moment, int offsetHours);

} // namespace vaskor::nfce
