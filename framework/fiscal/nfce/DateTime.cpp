// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/DateTime.h"

#include "framework/base/Digits.h"

#include <chrono>
#include <cstdio>

namespace vaskor::nfce {

namespace {

constexpr int kMinOffset = -11;
constexpr int kMaxOffset = 12;

// Expects digits only, which hasShape has proved before ParseDateTime calls it. The longest run is
// the four-digit year, so the int cannot overflow.
int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// The text's shape: digits where digits go, the separators where they go.
bool hasShape(std::string_view text) {
    // A pattern, not a value: '0' accepts any digit, '+' accepts either sign, and the other
    // characters must match themselves.
    constexpr std::string_view kShape = "0000-00-00T00:00:00+00:00";
    if (text.size() != kShape.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool fits = kShape[i] == '0'   ? IsDigit(text[i])
                          : kShape[i] == '+' ? text[i] == '+' || text[i] == '-'
                                             : text[i] == kShape[i];
        if (!fits) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
    // The shape is tested first because the fixed positions used from here on exist only in a text
    // of exactly 25 characters. Positions 23 and 24 are the offset's minutes.
    if (!hasShape(text) || text.substr(23, 2) != "00") {
        return std::nullopt;
    }
    // The sign is at position 19, apart from its digits: "-03:00" gives 3 times -1, so offsetHours
    // is -3.
    DateTime moment{number(text.substr(0, 4)),
                    number(text.substr(5, 2)),
                    number(text.substr(8, 2)),
                    number(text.substr(11, 2)),
                    number(text.substr(14, 2)),
                    number(text.substr(17, 2)),
                    number(text.substr(20, 2)) * (text[19] == '-' ? -1 : 1)};
    const std::chrono::year_month_day date{std::chrono::year(moment.year),
                                           std::chrono::month(moment.month),
                                           std::chrono::day(moment.day)};
    // The shape alone would let through 30 February or 25:00:00. ok() knows month lengths and leap
    // years; a second of 60 is refused too.
    if (!date.ok() || moment.hour > 23 || moment.minute > 59 || moment.second > 59 ||
        moment.offsetHours < kMinOffset || moment.offsetHours > kMaxOffset) {
        return std::nullopt;
    }
    return moment;
}

std::string FormatDateTime(const DateTime& moment) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", moment.day, moment.month,
                  moment.year, moment.hour, moment.minute, moment.second);
    return text;
}

DateTime AtOffset(const DateTime& moment, int offsetHours) {
    using namespace std::chrono;
    const sys_days day =
        year_month_day{year(moment.year), month(moment.month), std::chrono::day(moment.day)};
    // Only the difference between the offsets is added, without passing through UTC: 23:30 at -4
    // seen at -3 gains one hour and becomes 00:30 of the next day.
    const sys_seconds local = day + hours(moment.hour) + minutes(moment.minute) +
                              seconds(moment.second) + hours(offsetHours - moment.offsetHours);
    // floor goes to the earlier midnight even for dates before 1970, so the time of day left over
    // is never negative.
    const sys_days shiftedDay = floor<days>(local);
    const year_month_day date(shiftedDay);
    const hh_mm_ss time(local - shiftedDay);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            offsetHours};
}

} // namespace vaskor::nfce
