/*
 * Checks the daily income's period ends and time left against fixed instants, for valid and for
 * unreadable date texts.
 */
#include "server/records/covel/DailyIncome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/data/Json.h"
#include "server/records/covel/CovelTestSupport.h"

namespace Tovu::Covel {
namespace {

using Testing::At;

TEST(DailyIncomeTest, PeriodEndsAndTimeLeft) {
    const auto income = Engine::FromJsonText<DailyIncome>(
        R"({"income": 1000, "multiplier": 1.5, "nextCollectTime": "2026-01-02T00:00:00.000Z",
            "startCountdownTime": "2026-01-01T00:00:00+00:00"})");
    EXPECT_EQ(income.NextCollectTime(), At("2026-01-02T00:00:00Z"));
    EXPECT_EQ(income.StartCountdownTime(), At("2026-01-01T00:00:00Z"));
    // The end is midnight, so at 23:00 the evening before one hour is left.
    EXPECT_EQ(income.TimeLeft(At("2026-01-01T23:00:00Z")), std::chrono::hours(1));
    EXPECT_EQ(income.TimeLeft(At("2026-01-02T00:00:10Z")), -std::chrono::seconds(10));
    EXPECT_FLOAT_EQ(income.multiplier, 1.5f);

    DailyIncome broken;
    // Only the end is set to a bad text: TimeLeft depends on it and passes the missing value on,
    // where StoryData would throw.
    broken.nextCollectTime = "soon";
    EXPECT_EQ(broken.NextCollectTime(), std::nullopt);
    EXPECT_EQ(broken.TimeLeft(At("2026-01-01T00:00:00Z")), std::nullopt);
}

}  // namespace
}  // namespace Tovu::Covel
