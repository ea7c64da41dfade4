/*
 * Pins the source texts and their order to a handwritten list, so a renamed, moved or dropped
 * entry fails here.
 */
#include "server/data/ClaimSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu {
namespace {

TEST(ClaimSourceTest, ClaimSourcesInOrder) {
    const std::vector<std::string> expected = {
        "build",
        "fix",
        "covelComplete",
        "attack",
        "superAttack",
        "loot",
        "lootBlocked",
        "superLoot",
        "superLootBlocked",
        "dailyIncome",
        "spin",
        "store",
        "facebookConnect",
        "gift",
        "inviteFriend",
        "collectibles",
        "unpack",
        "sellCard",
        "albumSetComplete",
        "tokensSequenceComplete",
        "welcomePack",
        "economyChange",
        "challenges",
        "welcomeBonus",
        "facebookWelcomeBonus",
        "superCovelComplete",
    };
    // Must stop the test on a mismatch: the loop below indexes the array by the expected size and
    // would read past its end if the array were shorter.
    ASSERT_EQ(Rewards::ClaimSource::All.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Rewards::ClaimSource::All[i], expected[i]);
    }
    // The loop sees only array entries, so these lines tie constants to their texts by name. STREQ
    // compares characters, not pointers.
    EXPECT_STREQ(Rewards::ClaimSource::FacebookWelcomeConnect, "facebookWelcomeBonus");
    EXPECT_STREQ(Rewards::ClaimSource::WelcomePack, "welcomePack");
    EXPECT_STREQ(Rewards::ClaimSource::CovelComplete, "covelComplete");
}

}  // namespace
}  // namespace Tovu
