/*
 * Turns single values into analytics text, with every function pure and sharing no state. The span
 * and date writers first reduce their input to an integer count, then split it by division and
 * remainder, so no floating-point rounding enters. Spans are split as an unsigned magnitude with
 * the sign put back at the end, while dates are floored to a day first, which keeps the time of
 * day non-negative.
 */
#include "server/analytics/AnalyticsValues.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace Tovu::Analytics::Events {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns steps

// The magnitude of a signed count as unsigned, so that the smallest value has one too.
std::uint64_t Magnitude(std::int64_t value) {
    // Adding 1 before negating keeps the smallest value in range: for -9223372036854775808 it
    // negates -9223372036854775807, then adds the 1 back as unsigned.
    return value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
}

}  // namespace

std::string AnalyticsValues::Bool(bool value) {
    return value ? "true" : "false";
}

std::string AnalyticsValues::Int(std::int64_t value) {
    return std::to_string(value);
}

std::string AnalyticsValues::Float(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the text ends at result.ptr; a failed conversion
    // gives an empty string.
    if (result.ec != std::errc()) {
        return {};
    }
    return std::string(buffer, result.ptr);
}

std::string AnalyticsValues::RoundedMilliseconds(TimeSpan span) {
    constexpr std::uint64_t kPerMillisecond = 1'000'000;
    const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
    const std::uint64_t magnitude = Magnitude(nanoseconds);
    std::uint64_t whole = magnitude / kPerMillisecond;
    const std::uint64_t rest = magnitude % kPerMillisecond;
    // With 2500000 ns, whole is 2 and rest 500000: an exact tie, and 2 is even, so it stays.
    // 1500000 ns leaves whole at 1, which is odd and goes up to 2.
    if (2 * rest > kPerMillisecond || (2 * rest == kPerMillisecond && whole % 2 == 1)) {
        ++whole;
    }
    // The sign depends on the rounded result too, so -0.4 ms gives "0" and not "-0".
    return (nanoseconds < 0 && whole != 0 ? "-" : "") + std::to_string(whole);
}

std::string AnalyticsValues::ShortTimeSpan(TimeSpan span) {
    // The cast truncates toward zero, so -99 ns becomes 0 ticks and gets no sign.
    const std::int64_t ticks = std::chrono::duration_cast<Ticks>(span).count();
    std::uint64_t rest = Magnitude(ticks);
    constexpr std::uint64_t kPerSecond = 10'000'000;
    const std::uint64_t fraction = rest % kPerSecond;
    rest /= kPerSecond;
    const std::uint64_t seconds = rest % 60;
    rest /= 60;
    const std::uint64_t minutes = rest % 60;
    rest /= 60;
    const std::uint64_t hours = rest % 24;
    const std::uint64_t days = rest / 24;

    std::string text = ticks < 0 ? "-" : "";
    if (days != 0) {
        text += std::to_string(days) + ":";
    }
    char clock[32];
    std::snprintf(clock, sizeof clock, "%llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
    text += clock;
    if (fraction != 0) {
        char digits[16];
        // Padding to seven digits keeps the place value: 1 tick is "0000001", and 5000000 ticks
        // become "5" once the zeros go. The fraction is not zero here, so a digit always remains.
        std::snprintf(digits, sizeof digits, "%07llu", static_cast<unsigned long long>(fraction));
        std::string part(digits);
        part.erase(part.find_last_not_of('0') + 1);
        text += "." + part;
    }
    return text;
}

std::string AnalyticsValues::IsoDate(Engine::UtcTime time) {
    // Flooring picks the midnight at or before the time, even before 1970; truncation would pick
    // the following midnight there and make the time of day negative.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const auto ticks = std::chrono::floor<Ticks>(time - day).count();  // since midnight, never negative
    constexpr std::int64_t kPerSecond = 10'000'000;
    const std::int64_t fraction = ticks % kPerSecond;
    const std::int64_t secondsOfDay = ticks / kPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(secondsOfDay / 3600),
                  static_cast<long long>(secondsOfDay / 60 % 60), static_cast<long long>(secondsOfDay % 60),
                  static_cast<long long>(fraction));
    return text;
}

std::string AnalyticsValues::UnixMilliseconds(Engine::UtcTime time) {
    return std::to_string(std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

std::string AnalyticsValues::Join(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i != 0) {
            joined += ',';
        }
        joined += texts[i];
    }
    return joined;
}

}  // namespace Tovu::Analytics::Events
