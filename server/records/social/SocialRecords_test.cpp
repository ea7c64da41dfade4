/*
 * Reads daily-gift, challenge, gift and friend-ladder records from short JSON texts and checks the
 * fields and the values computed from them. Each test builds its own records and shares no state
 * with the others. The cases lean on the edges: an index outside the track, a zero target, a map
 * left out of the text and an optional list that was not sent.
 */
#include <gtest/gtest.h>

#include "engine/data/Iso8601.h"
#include "engine/data/Json.h"
#include "server/records/social/ChallengeData.h"
#include "server/records/social/ChallengesConfigData.h"
#include "server/records/social/DailyGiftsData.h"
#include "server/records/social/FriendRewardsData.h"
#include "server/records/social/UserGiftsData.h"

namespace Tovu::Social {
namespace {

TEST(DailyGiftsDataTest, TodaysRewardsOnlyInsideTheTrack) {
    auto track = Engine::FromJsonText<DailyGiftsData>(
        R"({"dayIndex": 1, "days": [{"rewards": [{"type": "gold", "quantity": 1}]},
                                      {"rewards": [{"type": "spins", "quantity": 2}]}],
            "nextCollectDate": "2026-01-02T00:00:00Z"})");
    ASSERT_NE(track.CurrentDayRewards(), nullptr);
    // The index counts from zero, so dayIndex 1 selects the second day, whose quantity is 2.
    EXPECT_EQ((*track.CurrentDayRewards())[0]->quantity, 2);
    // With two days the valid indexes are 0 and 1, so 2 is the first one past the end and gives
    // null.
    track.dayIndex = 2;
    EXPECT_EQ(track.CurrentDayRewards(), nullptr);
    track.dayIndex = -1;
    EXPECT_EQ(track.CurrentDayRewards(), nullptr);
}

TEST(ChallengeRecordsTest, ProgressAndTimeLeft) {
    Challenges::ChallengeData goal;
    goal.currentProgress = 1;
    goal.targetProgress = 3;
    EXPECT_FLOAT_EQ(goal.NormalizedProgress(), 1.0f / 3.0f);
    goal.targetProgress = 0;
    EXPECT_FLOAT_EQ(goal.NormalizedProgress(), 0.0f);  // no target: no progress, not infinity

    const auto config = Engine::FromJsonText<Challenges::ChallengesConfigData>(
        R"({"id": "c", "endDate": "2026-01-08T00:00:00Z", "progressValues": {"loot": 5}})");
    // The current time is passed in, so the result does not depend on when the test runs.
    EXPECT_EQ(config.TimeLeft(*Engine::Iso8601::Parse("2026-01-07T00:00:00Z")), std::chrono::hours(24));
    EXPECT_EQ(config.progressValues.at("loot"), 5);
}

TEST(GiftsRecordsTest, TheAmountsBlockIsSpelledWithACapital) {
    const auto gifts = Engine::FromJsonText<UserGiftsData>(
        R"({"GiftsAmount": {"spins": 5, "gold": 2500}, "giftsCooldowns": {"gold": 60},
            "received": {"gold": {"f1": {"uid": "f1", "nextPossibleGiftDate": "2026-01-01T00:00:00Z"}}}})");
    EXPECT_EQ(gifts.GiftsAmount.gold, 2500);
    EXPECT_EQ(gifts.GiftsAmount.spins, 5);
    EXPECT_EQ(gifts.giftsCooldowns.gold, 60);
    EXPECT_EQ(gifts.received.gold.size(), 1u);
    EXPECT_TRUE(gifts.received.spins.empty());
    // Writing must keep the capital too; the search also fixes the member order and the lack of
    // spaces.
    EXPECT_NE(Engine::ToJsonText(gifts).find(R"("GiftsAmount":{"spins":5,"gold":2500})"), std::string::npos);
}

TEST(FriendRewardsDataTest, AMissingJoinedListStaysMissing) {
    EXPECT_FALSE(Engine::FromJsonText<FriendRewardsData>(R"({"steps": []})").friendsJoinedData.has_value());
    const auto ladder = Engine::FromJsonText<FriendRewardsData>(
        R"({"friendsJoinedData": [{"stepIndex": 1, "friendUid": "f"}], "userMaxFriends": 20})");
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(ladder.friendsJoinedData);
    EXPECT_EQ((*ladder.friendsJoinedData)[0].stepIndex, 1);
}

}  // namespace
}  // namespace Tovu::Social
