/*
 * Shows a tooltip with two rewards and checks both halves of the result, the filled row and the
 * opened bubble.
 */
#include "slot/rewardviews/RewardsTooltip.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

class RewardsTooltipTest : public Testing::RewardViewsTest {};

TEST_F(RewardsTooltipTest, ShowFillsTheRowAndOpensTheBubble) {
    GenericRewardsView* row = MakeRow();
    RewardsTooltip* tooltip = nullptr;
    InfoBubble* bubble = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* object = Engine::GameObject::CreateUI("Tooltip", canvas->transform());
        object->AddComponent<Engine::CanvasGroup>();
        bubble = object->AddComponent<InfoBubble>();
        // Starts inactive, so the final check proves that Show switched it on. The tooltip itself
        // sits on the canvas object, which stays active.
        object->SetActive(false);
        tooltip = canvas->gameObject()->AddComponent<RewardsTooltip>();
        tooltip->infoBubble = bubble;
        tooltip->rewardsView = row;
    }
    h.Tick();
    tooltip->Show({Testing::Item("gold", 500), Testing::Item("spins", 5)});
    // Short enough that the bubble, which closes by itself, is still open.
    h.RunFor(0.5);
    EXPECT_EQ(Types(*row), (std::vector<std::string>{"gold", "spins"}));
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::UI
