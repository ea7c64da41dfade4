/*
 * Checks the gold and spins pair, comparing the first reward's whole JSON text so that member
 * order and the empty source count too.
 */
#include "server/data/ClaimedReward.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu {
namespace {

TEST(ClaimedRewardTest, MockRewards) {
    const auto rewards = Rewards::ClaimedReward::CreateMockRewards(500, 7);
    // Stops on a wrong size, since both entries are indexed below.
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(Engine::ToJsonText(rewards[0]), R"({"reward":{"type":"gold","baseQuantity":500,"quantity":500,)"
                                              R"("multiplier":1},"source":""})");
    EXPECT_EQ(rewards[1].reward->type, "spins");
    EXPECT_EQ(rewards[1].reward->quantity, 7);
}

}  // namespace
}  // namespace Tovu
