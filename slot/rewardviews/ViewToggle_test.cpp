/*
 * Calls one toggle first without looks and then with three, and reads back which look objects are
 * active after each call. An index out of range must log an error and leave the last valid choice
 * standing.
 */
#include "slot/rewardviews/ViewToggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "slot/rewardviews/RewardViewsTestSupport.h"

namespace Tovu::UI {
namespace {

class ViewToggleTest : public Testing::RewardViewsTest {};

TEST_F(ViewToggleTest, OnlyTheLookAtTheIndexIsActive) {
    Engine::SceneManager::BuildScope build;
    Engine::GameObject* root = Engine::GameObject::CreateUI("Particle", canvas->transform());
    auto* toggle = root->AddComponent<ViewToggle>();
    toggle->ToggleTransformAtIndex(0);  // no looks: nothing happens
    EXPECT_FALSE(Logged(Engine::LogType::Error, ViewToggle::kOutOfBounds));
    for (int i = 0; i < 3; ++i) {
        toggle->toggleArray.emplace_back(
            Engine::GameObject::CreateUI("Look", root->transform())->transform());
    }
    // Takes a fresh snapshot on each call, one flag per look in array order.
    const auto active = [&] {
        std::vector<bool> on;
        for (const auto& look : toggle->toggleArray) {
            on.push_back(look->gameObject()->activeSelf());
        }
        return on;
    };
    toggle->ToggleTransformAtIndex(1);
    EXPECT_EQ(active(), (std::vector<bool>{false, true, false}));
    toggle->ToggleTransformAtIndex(2);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, true}));
    // With three looks, 3 is one past the last and -1 is below the first, so both ends of the
    // range are tried.
    for (const int outside : {3, -1}) {
        // Emptied each round, so the error found belongs to this index and not to the one before.
        capture.Clear();
        toggle->ToggleTransformAtIndex(outside);
        EXPECT_TRUE(Logged(Engine::LogType::Error, ViewToggle::kOutOfBounds)) << outside;
        EXPECT_EQ(active(), (std::vector<bool>{false, false, true})) << outside;
    }
}

}  // namespace
}  // namespace Tovu::UI
