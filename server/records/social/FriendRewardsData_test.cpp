/*
 * Checks that reading the invite ladder keeps an absent joined list apart from one that was sent.
 */
#include "server/records/social/FriendRewardsData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu::Social {
namespace {

TEST(FriendRewardsDataTest, AMissingJoinedListStaysMissing) {
    EXPECT_FALSE(Engine::FromJsonText<FriendRewardsData>(R"({"steps": []})").friendsJoinedData.has_value());
    const auto ladder = Engine::FromJsonText<FriendRewardsData>(
        R"({"friendsJoinedData": [{"stepIndex": 1, "friendUid": "f"}], "userMaxFriends": 20})");
    // Stops the test here when the list is absent, since dereferencing an empty optional is
    // undefined.
    ASSERT_TRUE(ladder.friendsJoinedData);
    EXPECT_EQ((*ladder.friendsJoinedData)[0].stepIndex, 1);
}

}  // namespace
}  // namespace Tovu::Social
