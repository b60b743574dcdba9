/*
 * Turns a count of milliseconds into calendar text and back by way of whole days, in integer
 * arithmetic alone. Writing splits the count into a day number and the time within that day;
 * reading takes fixed-width fields from left to right through one shared position, checks their
 * ranges and puts the count together again. Both day conversions start the year in March, so that
 * 29 February comes last and one formula gives the month offsets.
 */
#include "calendar.h"

#include <cstdio>

namespace pc::detail {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // January and February belong to the year before: 1970-01-01 becomes year 1969, era 4, year
    // 369 of the era and day 306, which make 719468, the offset taken off to give day 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Date {
    std::int64_t year;
    unsigned month, day;
};

Date civil_from_days(std::int64_t z) {
    z += 719468;
    // Division truncates towards zero, so a negative day is lowered first to round down and keep
    // the day of the era within 0 .. 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365: the era's last day, 146096, gives year 399,
    // where plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2), month, day};
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Exactly `digits` decimal digits at `pos`, then `sep` (unless it is 0).
std::optional<unsigned> field(std::string_view text, std::size_t& pos, std::size_t digits, char sep) {
    if (pos + digits > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    pos += digits;
    if (sep) {
        if (pos >= text.size() || text[pos] != sep) return std::nullopt;
        ++pos;
    }
    return value;
}

}  // namespace

std::string format_calendar(std::int64_t ms) {
    // Rounds down for moments before 1970: -1 ms is day -1 with 86399999 ms in it,
    // 1969-12-31T23:59:59.999.
    const std::int64_t days = (ms >= 0 ? ms : ms - (kMsPerDay - 1)) / kMsPerDay;
    const std::int64_t in_day = ms - days * kMsPerDay;
    const Date date = civil_from_days(days);
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lld", static_cast<long long>(date.year),
                  date.month, date.day, static_cast<long long>(in_day / 3'600'000),
                  static_cast<long long>(in_day / 60'000 % 60), static_cast<long long>(in_day / 1000 % 60),
                  static_cast<long long>(in_day % 1000));
    return text;
}

std::optional<std::int64_t> parse_calendar(std::string_view text) {
    std::size_t pos = 0;
    const auto year = field(text, pos, 4, '-');
    const auto month = field(text, pos, 2, '-');
    const auto day = field(text, pos, 2, 'T');
    const auto hour = field(text, pos, 2, ':');
    const auto minute = field(text, pos, 2, ':');
    const auto second = field(text, pos, 2, 0);
    // A failed field leaves the position within the text, so the later calls can still run and one
    // test covers all six.
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    unsigned ms = 0;
    if (pos < text.size()) {
        if (text[pos++] != '.') return std::nullopt;
        const auto fraction = field(text, pos, 3, 0);
        if (!fraction) return std::nullopt;
        ms = *fraction;
    }
    // The month is checked before the day because days_in_month indexes its table with it.
    // Trailing text and a second of 60 are refused.
    if (pos != text.size() || *month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return days_from_civil(*year, *month, *day) * kMsPerDay +
           ((*hour * 60 + *minute) * 60 + *second) * std::int64_t{1000} + ms;
}

}  // namespace pc::detail
