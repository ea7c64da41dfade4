/*
 * Checks the analytics text formats with one table of inputs and exact expected strings. The texts
 * are all produced while the table is being built, and the loop afterwards only compares them. A
 * new format or edge case needs just another row.
 */
#include "server/analytics/AnalyticsValues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Tovu::Analytics::Events {
namespace {

using namespace std::chrono_literals;
using std::chrono::sys_days;
using std::chrono::year;

// Adds an offset to midnight UTC of the given date. The offset may be negative or longer than a
// day: -1us on 1970-01-01 gives a time just before the epoch.
Engine::UtcTime At(int y, unsigned month, unsigned day, std::chrono::system_clock::duration time) {
    return Engine::UtcTime(sys_days(year(y) / month / day)) + time;
}

// The rows concentrate on boundaries: ties, signs, zero, dropped fractions and times before 1970.
TEST(AnalyticsValuesTest, EveryValueKindIsWrittenTheSameWayEverywhere) {
    struct Case {
        // Printed when a row fails, so it should tell the rows apart.
        const char* name;
        std::string written;
        const char* expected;
    };
    // The smallest 64-bit value is written as a subtraction because its digits without the sign do
    // not fit a signed literal. The rows with 99 ns and 100 ns need a system clock duration as
    // fine as a nanosecond, since chrono converts implicitly only where nothing can be lost. In
    // the Unix row, midnight is 1767225600000 and the extra 1.5 ms is floored to 1; the row at
    // -1us tells flooring from truncation, which would give "0".
    const Case cases[] = {
        {"true", AnalyticsValues::Bool(true), "true"},
        {"false", AnalyticsValues::Bool(false), "false"},
        {"zero", AnalyticsValues::Int(0), "0"},
        {"negative", AnalyticsValues::Int(-42), "-42"},
        {"no grouping", AnalyticsValues::Int(1234567), "1234567"},
        {"64-bit", AnalyticsValues::Int(-9223372036854775807LL - 1), "-9223372036854775808"},
        {"float with a fraction", AnalyticsValues::Float(1.25f), "1.25"},
        {"float without a fraction", AnalyticsValues::Float(2.f), "2"},
        {"negative float", AnalyticsValues::Float(-0.5f), "-0.5"},
        {"float shortest text", AnalyticsValues::Float(0.1f), "0.1"},
        {"1.5 ms ties to even", AnalyticsValues::RoundedMilliseconds(1500us), "2"},
        {"2.5 ms ties to even", AnalyticsValues::RoundedMilliseconds(2500us), "2"},
        {"2.6 ms rounds up", AnalyticsValues::RoundedMilliseconds(2600us), "3"},
        {"1.4 ms rounds down", AnalyticsValues::RoundedMilliseconds(1400us), "1"},
        {"-1.5 ms ties to even", AnalyticsValues::RoundedMilliseconds(-1500us), "-2"},
        {"-0.4 ms is zero", AnalyticsValues::RoundedMilliseconds(-400us), "0"},
        {"one day of milliseconds", AnalyticsValues::RoundedMilliseconds(24h), "86400000"},
        {"span with days", AnalyticsValues::ShortTimeSpan(24h + 2h + 3min + 4s), "1:2:03:04"},
        {"span without days", AnalyticsValues::ShortTimeSpan(90s), "0:01:30"},
        {"zero span", AnalyticsValues::ShortTimeSpan(0s), "0:00:00"},
        {"span with a fraction", AnalyticsValues::ShortTimeSpan(1500ms), "0:00:01.5"},
        {"span with 100 ns", AnalyticsValues::ShortTimeSpan(3s + 100ns), "0:00:03.0000001"},
        {"finer than 100 ns is cut", AnalyticsValues::ShortTimeSpan(3s + 99ns), "0:00:03"},
        {"negative span", AnalyticsValues::ShortTimeSpan(-(48h + 5min)), "-2:0:05:00"},
        {"long hours", AnalyticsValues::ShortTimeSpan(23h + 59min + 59s), "23:59:59"},
        {"ISO date", AnalyticsValues::IsoDate(At(2026, 3, 4, 5h + 6min + 7s + 123450us)),
         "2026-03-04T05:06:07.1234500Z"},
        {"ISO date on the hour", AnalyticsValues::IsoDate(At(2025, 12, 31, 23h)),
         "2025-12-31T23:00:00.0000000Z"},
        {"ISO date before 1970", AnalyticsValues::IsoDate(At(1969, 7, 20, 20h + 17min + 500ms)),
         "1969-07-20T20:17:00.5000000Z"},
        {"Unix milliseconds", AnalyticsValues::UnixMilliseconds(At(2026, 1, 1, 1500us)), "1767225600001"},
        {"the epoch", AnalyticsValues::UnixMilliseconds(At(1970, 1, 1, 0s)), "0"},
        {"before the epoch rounds down", AnalyticsValues::UnixMilliseconds(At(1970, 1, 1, -1us)), "-1"},
        {"joined ids", AnalyticsValues::Join({"a", "b", "c"}), "a,b,c"},
        {"one id", AnalyticsValues::Join({"a"}), "a"},
        {"no ids", AnalyticsValues::Join({}), ""},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row. The
        // std::string on the left makes this a comparison of text, not of pointers.
        EXPECT_EQ(c.written, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace Tovu::Analytics::Events
