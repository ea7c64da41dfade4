/*
 * Splits a UTC time into calendar date and time of day, then prints both as fixed-width,
 * zero-padded text.
 */
#include "engine/time/IsoTime.h"

#include <chrono>
#include <cstdio>

namespace Tovu::Engine {

std::string FormatIsoUtcMillis(UtcTime time) {
    using namespace std::chrono;
    // Floor, unlike a cast, rounds down before 1970 too, keeping the time of day non-negative: -1
    // ms gives 1969-12-31T23:59:59.999Z.
    const auto ms = floor<milliseconds>(time);
    const auto day = floor<days>(ms);
    const year_month_day date{day};
    const hh_mm_ss clock{ms - day};
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return buf;
}

}  // namespace Tovu::Engine
