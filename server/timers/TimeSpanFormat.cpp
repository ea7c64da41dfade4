/*
 * Turns time spans into text. FormatTimeSpan splits the absolute span into whole units once, then
 * walks the pattern from left to right, copying literals and replacing each run of a unit letter.
 * TimeSpanText builds on it and adds what the pattern cannot express: the sign and an optional day
 * part.
 */
#include "server/timers/TimeSpanFormat.h"

#include <cstdint>

namespace Tovu::Timers {

namespace {

// Pads with leading zeros and never cuts: 5 in two digits gives "05", while 123 in two digits
// stays "123".
std::string Padded(std::int64_t value, std::size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

}  // namespace

std::string FormatTimeSpan(TimeSpan span, std::string_view pattern) {
    using namespace std::chrono;
    if (span < TimeSpan::zero()) {
        span = -span;
    }
    // Ticks of 100 nanoseconds give exactly seven fraction digits, whatever the resolution of the
    // system clock.
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(span).count();
    const std::int64_t totalSeconds = ticks / 10'000'000;
    const std::int64_t fraction = ticks % 10'000'000;
    const std::int64_t days = totalSeconds / 86400;
    // Each unit is the remainder below the next larger one: 93784 seconds are 1 day, 2 hours, 3
    // minutes and 4 seconds.
    const std::int64_t hours = totalSeconds / 3600 % 24;
    const std::int64_t minutes = totalSeconds / 60 % 60;
    const std::int64_t seconds = totalSeconds % 60;

    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < pattern.size()) {
                out += pattern[i + 1];
            }
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            const auto end = pattern.find(c, i + 1);
            // A quote that is never closed makes the rest of the pattern literal.
            const auto stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == 'd' || c == 'h' || c == 'm' || c == 's' || c == 'f') {
            std::size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c) {
                ++run;
            }
            switch (c) {
                case 'd':
                    out += Padded(days, run);
                    break;
                case 'h':
                    // Longer runs of h, m or s still give two digits, whereas days widen with the
                    // run.
                    out += Padded(hours, run > 2 ? 2 : run);
                    break;
                case 'm':
                    out += Padded(minutes, run > 2 ? 2 : run);
                    break;
                case 's':
                    out += Padded(seconds, run > 2 ? 2 : run);
                    break;
                default: {
                    const std::size_t digits = run > 7 ? 7 : run;
                    // The fraction is padded before it is cut, so that 0.05 seconds becomes
                    // "0500000" and "ff" shows "05", not "50".
                    std::string all = Padded(fraction, 7);
                    out += all.substr(0, digits);
                    break;
                }
            }
            i += run;
            continue;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return std::string(pattern);  // a letter that is no unit: a malformed pattern shows as it stands
        }
        if (c != '%') {
            out += c;
        }
        ++i;
    }
    return out;
}

std::string TimeSpanText(TimeSpan span) {
    using namespace std::chrono;
    const bool negative = span < TimeSpan::zero();
    const auto totalSeconds = duration_cast<std::chrono::seconds>(negative ? -span : span).count();
    std::string out = negative ? "-" : "";
    // The day part is written here because a pattern would print it even when it is zero: 90061
    // seconds give "1.01:01:01", and 61 seconds give "00:01:01".
    if (totalSeconds >= 86400) {
        out += std::to_string(totalSeconds / 86400) + ".";
    }
    return out + FormatTimeSpan(span, "hh\\:mm\\:ss");
}

}  // namespace Tovu::Timers
