/*
 * Runs one RewardsView through both of its cases, a list and no list, on the object that also
 * holds the row.
 */
#include "slot/rewardviews/RewardsView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

using Testing::Item;

class RewardsViewTest : public Testing::RewardViewsTest {};

TEST_F(RewardsViewTest, NoListHidesTheViewAndAListIsShownByItsRow) {
    GenericRewardsView* row = MakeRow();
    auto* view = row->gameObject()->AddComponent<RewardsView>();
    // Three items give two views: "xp" gets none, and the row leaves it out without a failure.
    view->SetRewards(Rewards::RewardItemList{Item("gold", 25), Item("xp", 3), Item("spins", 4)});
    EXPECT_TRUE(row->gameObject()->activeSelf());
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"gold", "spins"}));

    view->SetRewards(std::nullopt);
    EXPECT_FALSE(row->gameObject()->activeSelf());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::UI
