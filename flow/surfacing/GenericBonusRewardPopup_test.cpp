#include "flow/surfacing/GenericBonusRewardPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flow/surfacing/SurfacingTestSupport.h"
#include "slot/rewards/RewardsService.h"
#include "slot/rewardviews/GenericRewardsView.h"
#include "slot/rewardviews/RewardViewTemplates.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"
#include "slot/rewardviews/TextRewardView.h"

namespace Tovu::Surfacing {
namespace {

using Rewards::RewardItemList;
using Testing::Watch;
using UI::Testing::Item;
using UI::Testing::Pack;

// The surfaced popups with the bonus popup listed, the reward view templates and a rewards service whose
// table names them.
class GenericBonusRewardPopupTest : public Testing::SurfacingPopupsTest {
protected:
    GenericBonusRewardPopupTest() {
        service->map->list.push_back({UI::PopupType::Of<GenericBonusRewardPopup>().fullName,
                                      SurfacingPopupPaths::GenericBonusRewardPopup});
        rewards->typeToTemplateMap = UI::Testing::ViewTable();
        Services::ServiceLocator::Current()->Register<Rewards::IRewardsService>(rewards);
        UI::RegisterRewardViewTemplates();
    }

    Engine::Promise<> Show(const std::optional<RewardItemList>& items) {
        return service->CreateAndShowPopup<GenericBonusRewardPopup, std::optional<RewardItemList>>(items);
    }
    static UI::GenericRewardsView* RowOf(GenericBonusRewardPopup& popup) {
        return popup.rewardsView->GetComponent<UI::GenericRewardsView>();
    }

    std::shared_ptr<Rewards::RewardsService> rewards = std::make_shared<Rewards::RewardsService>();
};

// The rewards show in the popup's row (one without a view is left out and nothing throws); the close
// button resolves the popup, which the popup service then removes.
TEST_F(GenericBonusRewardPopupTest, ItShowsItsRewardsAndResolvesWhenClosed) {
    auto seen =
        Watch(Show(RewardItemList{Item("gold", 2500), Item("xp", 30), Item("spins", 5), Pack("medium", 1)}));
    auto* popup = Open<GenericBonusRewardPopup>();
    ASSERT_NE(popup, nullptr);
    UI::GenericRewardsView* row = RowOf(*popup);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->rewardViews.size(), 3u);
    std::vector<std::string> types;
    for (const auto& view : row->rewardViews) {
        types.push_back(view->RewardType());
        EXPECT_TRUE(view->Visible()) << view->RewardType();
    }
    EXPECT_EQ(types, (std::vector<std::string>{"gold", "spins", "cardPack"}));
    auto* gold = dynamic_cast<UI::TextRewardView*>(row->rewardViews[0].Get());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->ActiveText()->text(), "2.5K");
    EXPECT_TRUE(popup->rewardsView->gameObject()->activeInHierarchy());

    h.RunFor(0.5);
    EXPECT_FALSE(seen->resolved);
    Click(popup->CloseButton());
    EXPECT_TRUE(seen->resolved);
    EXPECT_EQ(seen->failure, nullptr);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(unhandled.empty());
}

// Without a list the rewards view is hidden; the back key resolves the popup like its close button.
TEST_F(GenericBonusRewardPopupTest, WithoutAListTheRewardsViewIsHiddenAndTheBackKeyResolves) {
    auto seen = Watch(Show(std::nullopt));
    auto* popup = Open<GenericBonusRewardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->rewardsView->gameObject()->activeSelf());
    EXPECT_TRUE(RowOf(*popup)->rewardViews.empty());
    PressBack();
    EXPECT_TRUE(seen->resolved);
    h.Tick();
    EXPECT_FALSE(service->HasOpenPopups());

    // Only rewards without a view: an empty row, still no failure.
    auto again = Watch(Show(RewardItemList{Item("shield", 1), Item("superLootProgress", 2)}));
    popup = Open<GenericBonusRewardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->rewardsView->gameObject()->activeSelf());
    EXPECT_TRUE(RowOf(*popup)->rewardViews.empty());
    PressBack();
    EXPECT_TRUE(again->resolved);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(unhandled.empty());
}

}  // namespace
}  // namespace Tovu::Surfacing
