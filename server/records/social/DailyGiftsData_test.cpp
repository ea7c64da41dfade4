/*
 * Checks that the daily-gift track gives rewards for a valid day index and null on either side of
 * it.
 */
#include "server/records/social/DailyGiftsData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu::Social {
namespace {

TEST(DailyGiftsDataTest, TodaysRewardsOnlyInsideTheTrack) {
    auto track = Engine::FromJsonText<DailyGiftsData>(
        R"({"dayIndex": 1, "days": [{"rewards": [{"type": "gold", "quantity": 1}]},
                                      {"rewards": [{"type": "spins", "quantity": 2}]}],
            "nextCollectDate": "2026-01-02T00:00:00Z"})");
    // Fatal on purpose: the next line dereferences the pointer.
    ASSERT_NE(track.CurrentDayRewards(), nullptr);
    EXPECT_EQ((*track.CurrentDayRewards())[0]->quantity, 2);
    // Two days have the indexes 0 and 1, so 2 is the first one past the end.
    track.dayIndex = 2;
    EXPECT_EQ(track.CurrentDayRewards(), nullptr);
    track.dayIndex = -1;
    EXPECT_EQ(track.CurrentDayRewards(), nullptr);
}

}  // namespace
}  // namespace Tovu::Social
