#include "slot/collectpopups/FbConnectRewardsPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slot/collectpopups/CollectPopupsTestSupport.h"

namespace Tovu::Rewards {
namespace {

using Testing::Watch;

class FbConnectRewardsPopupTest : public Testing::CollectPopupsTest {};

TEST_F(FbConnectRewardsPopupTest, TheDataHoldsTheRewardOfEachClaimedRewardInOrder) {
    std::vector<ClaimedReward> claimed = ClaimedReward::CreateMockRewards(5000, 20);
    claimed.insert(claimed.begin() + 1, ClaimedReward{});
    const TapToCollectData data = FbConnectRewardsData(claimed);
    ASSERT_EQ(data.rewardItems.size(), 2u);
    EXPECT_EQ(data.rewardItems[0], claimed[0].reward);
    EXPECT_EQ(data.rewardItems[1], claimed[2].reward);
    EXPECT_EQ(data.title, "Connected");
    EXPECT_EQ(data.subtitle, "Enjoy Your Rewards!");
    EXPECT_TRUE(data.showCollectTargets);
    EXPECT_TRUE(data.showConfetti);
    EXPECT_TRUE(data.claimableSource.empty());
    EXPECT_FALSE(data.debug);
    EXPECT_TRUE(data.withCollectMask);
}

// Opened without the service's tint, even over a tinted popup; the counters are raised; a tap sends no
// claim and collects, and the promise resolves once the rewards have landed.
TEST_F(FbConnectRewardsPopupTest, ItOpensWithoutATintAndResolvesOnceCollected) {
    auto below = Watch(service->CreateAndShowPopup<UI::Testing::SilentPopup>());
    h.Tick();
    ASSERT_TRUE(mask->activeSelf());
    auto seen = Watch(ShowFbConnectRewardsPopup(*service, ClaimedReward::CreateMockRewards(5000, 20)));
    h.Tick();
    auto* popup = Top<TapToCollectPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(popup->title->text(), "Connected");
    EXPECT_EQ(popup->subtitle->text(), "Enjoy Your Rewards!");
    EXPECT_TRUE(popup->confetti.front()->activeSelf());
    EXPECT_EQ(Types(*popup->rewardsLayer), (std::vector<std::string>{"gold", "spins"}));
    EXPECT_EQ(rewards->highlightedRows, (std::vector<std::vector<std::string>>{{"gold", "spins"}}));

    Tap(*popup);
    EXPECT_TRUE(rewards->claims.empty());
    ASSERT_EQ(rewards->layerAnimations.size(), 1u);
    EXPECT_FALSE(seen->settled());
    rewards->layerAnimations[0].done.Resolve();
    EXPECT_TRUE(seen->resolved);
    EXPECT_FALSE(below->settled());
}

// A link that granted nothing opens no popup and resolves at once, so the link does not fail for it.
TEST_F(FbConnectRewardsPopupTest, NothingGrantedOpensNoPopup) {
    auto seen = Watch(ShowFbConnectRewardsPopup(*service, {}));
    EXPECT_TRUE(seen->resolved);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
}

}  // namespace
}  // namespace Tovu::Rewards
