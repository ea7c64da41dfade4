#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/Clock.h"

namespace Tovu::Analytics::Events {

// How analytics parameter values are written. Every value is text, and none depends on the device's culture:
// the analytics services and their dashboards read them the same way for every player.
class AnalyticsValues {
public:
    using TimeSpan = std::chrono::system_clock::duration;

    AnalyticsValues() = delete;

    // "true" or "false".
    static std::string Bool(bool value);
    // Decimal digits, "-" in front when negative; no grouping.
    static std::string Int(std::int64_t value);
    // The shortest invariant text that reads back as the same float ("0.5", "2", "1.25"): "." as separator,
    // no grouping.
    static std::string Float(float value);
    // The span's total milliseconds rounded to a whole number, a tie going to the even neighbour (1.5 ms
    // gives "2", 2.5 ms gives "2", one day gives "86400000").
    static std::string RoundedMilliseconds(TimeSpan span);
    // The short general form [-][d:]h:mm:ss[.FFFFFFF]: days only when not zero, hours without padding, the
    // fraction in 100 ns steps with trailing zeros dropped and left out when zero (1 d 2 h 3 min 4 s gives
    // "1:2:03:04", 90 s gives "0:01:30", 1.5 s gives "0:00:01.5"). Parts finer than 100 ns are cut off.
    static std::string ShortTimeSpan(TimeSpan span);
    // yyyy-MM-ddTHH:mm:ss.fffffff followed by "Z" ("2026-03-04T05:06:07.1234500Z"): the game keeps every date
    // as a UTC time point, so the zone is always "Z". Parts finer than 100 ns are cut off.
    static std::string IsoDate(Engine::UtcTime time);
    // Milliseconds since 1970-01-01T00:00:00Z, rounded down.
    static std::string UnixMilliseconds(Engine::UtcTime time);
    // The texts joined by "," without spaces ("a,b,c"); empty for no texts.
    static std::string Join(const std::vector<std::string>& texts);
};

}  // namespace Tovu::Analytics::Events
