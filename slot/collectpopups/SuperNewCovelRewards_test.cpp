/*
 * Shows the popup with and without extra graphics and checks the holder, the title, the row and
 * the collecting each time.
 */
#include "slot/collectpopups/SuperNewCovelRewards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/TemplateRegistry.h"
#include "engine/ui/UiFactory.h"
#include "slot/collectpopups/CollectPopupsTestSupport.h"

namespace Tovu::Rewards {
namespace {

using Testing::Item;
using Testing::Watch;

class SuperNewCovelRewardsTest : public Testing::CollectPopupsTest {};

// The data's extra graphics are made under the graphics holder, after everything the tap-to-collect popup
// does; without them the holder stays empty. Either way a tap collects.
TEST_F(SuperNewCovelRewardsTest, ItMakesTheExtraGraphicsUnderItsHolder) {
    // Stands in for real art: the builder makes one named rect under the parent it is given, so
    // the child count and name prove where it went.
    Engine::TemplateRegistry::Shared().Register("Tests/SuperCovelArt", [](Engine::Transform* parent) {
        Engine::SceneManager::BuildScope build;
        return Engine::UiFactory::CreateRect("SuperCovelArt", parent)->gameObject();
    });
    // Both rounds run in one scene and share one recorder, so the second starts with the first
    // round's animation already recorded.
    for (const std::string& extra : {std::string("Tests/SuperCovelArt"), std::string()}) {
        TapToCollectData data;
        data.title = "Covel 4 complete";
        data.rewardItems = {Item("gold", 90000)};
        data.extraGraphics = extra;
        auto seen = Watch(service->CreateAndShowPopup<SuperNewCovelRewards, TapToCollectData>(data, false));
        h.Tick();
        auto* popup = Top<SuperNewCovelRewards>();
        ASSERT_NE(popup, nullptr) << extra;
        ASSERT_NE(popup->graphicsHolder.Get(), nullptr);
        EXPECT_EQ(popup->title->text(), "Covel 4 complete");
        EXPECT_EQ(Types(*popup->rewardsLayer), (std::vector<std::string>{"gold"}));
        Engine::Transform* holder = popup->graphicsHolder.Get();
        ASSERT_EQ(holder->childCount(), extra.empty() ? 0 : 1) << extra;
        if (!extra.empty()) {
            EXPECT_EQ(holder->GetChild(0)->gameObject()->name(), "SuperCovelArt");
        }
        Tap(*popup);
        ASSERT_FALSE(rewards->layerAnimations.empty());
        // back() picks this round's animation: index 0 in the first round, 1 in the second.
        rewards->layerAnimations.back().done.Resolve();
        EXPECT_TRUE(seen->resolved) << extra;
        // Lets the resolved popup leave before the next one opens.
        h.Tick();
    }
    // The data names no claim source, so collecting must not send a claim in either round.
    EXPECT_TRUE(rewards->claims.empty());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Rewards
