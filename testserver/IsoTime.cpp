/*
 * Converts between Unix milliseconds and ISO 8601 text by splitting a time into a whole day number
 * and the milliseconds within that day. Two helpers that invert each other map day numbers to
 * calendar dates, and floor division keeps the split right before 1970. Parsing checks the text
 * strictly from left to right, yields no value on the first mismatch, and brings the result to
 * UTC; formatting writes UTC with three decimals.
 */
#include "testserver/IsoTime.h"

#include <cstdio>

namespace Tovu::TestServer {

namespace {
// Days from 1970-01-01 to the civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // last. 1970-01-01 thus becomes year 1969, day 306, and the return value comes to 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Taking out the leap days first keeps the year within 0 to 399: for the last day, 146096, it
    // gives 145999 / 365 = 399, where plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// C++ division truncates toward zero, so -1 ms would land on day 0; this gives day -1, leaving
// 86399999 ms within the day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// On failure, out may hold a partial number, so use it only after true.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size()) {
        return false;
    }
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    return true;
}
}  // namespace

std::string IsoTime::Format(std::int64_t unixMs) {
    std::int64_t days = FloorDiv(unixMs, kDay);
    std::int64_t msOfDay = unixMs - days * kDay;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<long long>(y),
                  m, d, static_cast<int>(msOfDay / kHour), static_cast<int>(msOfDay / kMinute % 60),
                  static_cast<int>(msOfDay / kSecond % 60), static_cast<int>(msOfDay % 1000));
    return buffer;
}

std::optional<std::int64_t> IsoTime::Parse(std::string_view text) {
    int year, month, day, hour, minute, second;
    // The length test must come first, since the separators are indexed unchecked.
    if (text.size() < 20 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') ||
        !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' ||
        !Digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    int millis = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the third are dropped, not rounded: ".1239" gives 123, and ".5" is
            // padded to 500 below.
            if (digits < 3) {
                millis = millis * 10 + (text[pos] - '0');
            }
            ++digits;
            ++pos;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        for (int i = digits; i < 3; ++i) {
            millis *= 10;
        }
    }
    std::int64_t offsetMinutes = 0;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int oh, om;
        if (!Digits(text, pos + 1, 2, oh) || pos + 3 >= text.size() || text[pos + 3] != ':' ||
            !Digits(text, pos + 4, 2, om)) {
            return std::nullopt;
        }
        offsetMinutes = (text[pos] == '+' ? 1 : -1) * (oh * 60 + om);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Local time is ahead of UTC for a positive offset, hence the subtraction: 12:00+02:00 is
    // 10:00Z. Second 60 runs into the next minute.
    return days * kDay + hour * kHour + minute * kMinute + second * kSecond + millis -
           offsetMinutes * kMinute;
}

std::int64_t IsoTime::NextUtcMidnight(std::int64_t unixMs) {
    // Strictly later: an input exactly at midnight gives the following one.
    return (FloorDiv(unixMs, kDay) + 1) * kDay;
}

}  // namespace Tovu::TestServer
