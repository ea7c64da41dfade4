/*
 * Converts between UtcTime and ISO 8601 text, in both directions. Formatting splits a time into a
 * calendar day and a time of day and prints them; parsing walks the text left to right with one
 * index, collects the fields, and accepts only when that index ends exactly at the end of the
 * text. No state is kept between calls. The two directions agree on the extreme times: their fixed
 * texts lie outside the clock's range, so parsing them clamps back to the same values.
 */
#include "engine/data/Iso8601.h"

#include <cstdint>
#include <cstdio>
#include <limits>

namespace Tovu::Engine {

namespace {

using namespace std::chrono;

// Reads exactly `count` decimal digits; signs and spaces fail. The bounds check comes first, so
// callers may pass a position past the end. On failure `value` may hold a partial number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string Iso8601::Format(UtcTime time) {
    if (time == UtcTime::min()) {
        return "0001-01-01T00:00:00Z";
    }
    if (time == UtcTime::max()) {
        return "9999-12-31T23:59:59.9999999Z";
    }
    // Rounding down, not toward zero, keeps times before 1970 right: one second before the epoch
    // gives day -1 and 23:59:59, not day 0 with a negative time.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss clock{floor<nanoseconds>(time - day)};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string text = buffer;
    // Seven fraction digits (100 ns ticks), trailing zeros dropped.
    const auto ticks = clock.subseconds().count() / 100;
    // A tick count above zero guarantees a nonzero digit, so the trimming loop stops before the
    // point: 250 ms is 2500000 ticks, ".2500000", then ".25". Anything finer than 100 ns is
    // dropped.
    if (ticks > 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(ticks));
        std::string fraction = buffer;
        while (fraction.back() == '0') {
            fraction.pop_back();
        }
        text += fraction;
    }
    return text + "Z";
}

std::optional<UtcTime> Iso8601::Parse(std::string_view text) {
    int y = 0;
    int mo = 0;
    int d = 0;
    // The length test must precede the reads of text[4] and text[7], which are not checked
    // otherwise.
    if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d)) {
        return std::nullopt;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Refuses days the calendar lacks, such as month 13 or February 29 in 2025.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    int h = 0;
    int mi = 0;
    int s = 0;
    std::int64_t nanos = 0;
    std::int64_t offsetMinutes = 0;
    std::size_t i = 10;
    if (i < text.size() && (text[i] == 'T' || text[i] == 't' || text[i] == ' ')) {
        if (!Digits(text, i + 1, 2, h) || i + 3 >= text.size() || text[i + 3] != ':' ||
            !Digits(text, i + 4, 2, mi)) {
            return std::nullopt;
        }
        i += 6;
        if (i < text.size() && text[i] == ':') {
            if (!Digits(text, i + 1, 2, s)) {
                return std::nullopt;
            }
            i += 3;
            if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
                ++i;
                const std::size_t start = i;
                // The first fraction digit is worth 100 ms in nanoseconds, so ".25" adds 200000000
                // and 50000000. After nine digits the scale is 0 and further digits are consumed
                // without effect.
                std::int64_t scale = 100000000;
                while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                    nanos += (text[i] - '0') * scale;
                    scale /= 10;
                    ++i;
                }
                if (i == start) {
                    return std::nullopt;
                }
            }
        }
        // Hour 24 and a leap second of 60 are both refused.
        if (h > 23 || mi > 59 || s > 59) {
            return std::nullopt;
        }
        if (i < text.size()) {
            if ((text[i] == 'Z' || text[i] == 'z') && i + 1 == text.size()) {
                ++i;
            } else if (text[i] == '+' || text[i] == '-') {
                const int sign = text[i] == '-' ? -1 : 1;
                int oh = 0;
                int om = 0;
                std::string_view zone = text.substr(i + 1);
                bool ok = false;
                if (zone.size() == 2) {
                    ok = Digits(zone, 0, 2, oh);
                } else if (zone.size() == 4) {
                    ok = Digits(zone, 0, 2, oh) && Digits(zone, 2, 2, om);
                } else if (zone.size() == 5 && zone[2] == ':') {
                    ok = Digits(zone, 0, 2, oh) && Digits(zone, 3, 2, om);
                }
                if (!ok || oh > 23 || om > 59) {
                    return std::nullopt;
                }
                // "-0430" gives -270 minutes. The offset is subtracted below, so 07:30 there
                // becomes 12:00 UTC.
                offsetMinutes = sign * (oh * 60 + om);
                i = text.size();
            }
        }
    }
    // Catches leftovers, such as a second "Z" or a zone straight after a bare date.
    if (i != text.size()) {
        return std::nullopt;
    }
    // Count in seconds first: the nanosecond clock spans only the years 1678 to 2261.
    const std::int64_t seconds = static_cast<std::int64_t>(sys_days{ymd}.time_since_epoch().count()) * 86400 +
                                 h * 3600 + mi * 60 + s - offsetMinutes * 60;
    using Rep = UtcTime::duration::rep;
    const auto perSecond = static_cast<std::int64_t>(UtcTime::duration::period::den);
    // One second is held back so that adding the fraction to a time at the limit cannot pass the
    // maximum.
    const std::int64_t limit = std::numeric_limits<Rep>::max() / perSecond - 1;
    if (seconds > limit) {
        return UtcTime::max();
    }
    if (seconds < -limit) {
        return UtcTime::min();
    }
    return UtcTime{
        duration_cast<UtcTime::duration>(std::chrono::seconds{seconds} + std::chrono::nanoseconds{nanos})};
}

}  // namespace Tovu::Engine
