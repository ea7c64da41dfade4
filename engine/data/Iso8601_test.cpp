/*
 * Checks date parsing and formatting against UTC times built with chrono literals: accepted
 * spellings, refused texts, and values that must survive being written and read back.
 */
#include "engine/data/Iso8601.h"

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

using namespace std::chrono;

TEST(Iso8601Test, ParsesDatesWithZones) {
    const UtcTime noon = sys_days{2026y / 5 / 17} + 12h;
    // Most rows spell the same noon differently, so an offset applied with the wrong sign shows
    // up: 14:00 at +02:00 and 07:30 at -04:30 are both 12:00 UTC. The last two rows lie outside
    // the clock's range and must clamp.
    const std::pair<const char*, UtcTime> cases[] = {
        {"2026-05-17T12:00:00Z", noon},
        {"2026-05-17T12:00:00z", noon},
        {"2026-05-17T12:00:00", noon},  // no zone: UTC
        {"2026-05-17T12:00Z", noon},
        {"2026-05-17T14:00:00+02:00", noon},
        {"2026-05-17T07:30:00-0430", noon},
        {"2026-05-17T13:00:00+01", noon},
        {"2026-05-17 12:00:00Z", noon},
        {"2026-05-17T12:00:00.1234567Z", noon + 123456700ns},
        {"2026-05-17T12:00:00.5+00:00", noon + 500ms},
        {"2026-05-17", sys_days{2026y / 5 / 17}},
        {"2024-02-29T00:00:00Z", sys_days{2024y / 2 / 29}},
        {"1969-12-31T23:59:59Z", UtcTime{} - 1s},
        {"0001-01-01T00:00:00Z", UtcTime::min()},
        {"9999-12-31T23:59:59Z", UtcTime::max()},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = Iso8601::Parse(text);
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(Iso8601Test, RejectsOtherTexts) {
    for (const char* text :
         {"", "yesterday", "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-05-17T24:00:00Z",
          "2026-05-17T12:60:00Z", "2026-05-17T12:00:00ZZ", "2026-05-17T12:00:00+2", "2026-05-17T12:00:00.Z",
          "2026-5-17", "2026-05-17T12", "12:00:00"}) {
        EXPECT_FALSE(Iso8601::Parse(text).has_value()) << text;
    }
}

TEST(Iso8601Test, FormatsUtcWithTrimmedFraction) {
    const UtcTime t = sys_days{2026y / 1 / 2} + 3h + 4min + 5s;
    EXPECT_EQ(Iso8601::Format(t), "2026-01-02T03:04:05Z");
    EXPECT_EQ(Iso8601::Format(t + 250ms), "2026-01-02T03:04:05.25Z");
    // 1234567 us is more than a second, so the seconds go from 05 to 06 and ".2345670" loses its
    // last zero.
    EXPECT_EQ(Iso8601::Format(t + 1234567us), "2026-01-02T03:04:06.234567Z");
    EXPECT_EQ(Iso8601::Format(UtcTime{} - 1s), "1969-12-31T23:59:59Z");
    EXPECT_EQ(Iso8601::Format(UtcTime::min()), "0001-01-01T00:00:00Z");
    // Each value is a whole number of 100 ns ticks or an extreme; a finer one would lose its
    // remainder in the text.
    for (UtcTime v : {t, t + 100ns, UtcTime{}, UtcTime::min(), UtcTime::max()}) {
        EXPECT_EQ(Iso8601::Parse(Iso8601::Format(v)), v) << Iso8601::Format(v);
    }
}

}  // namespace
}  // namespace Tovu::Engine
