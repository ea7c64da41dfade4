/*
 * Checks the show-or-hide rule on an animated and a plain object, both listed in one entry of a
 * harness scene. The fixture counts the starts of the show and hide tweens, which tells a played
 * tween from a mere activation. The first test ticks the engine after each toggle before it reads
 * the counts.
 */
#include "flow/topbar/TopBarItemsPerState.h"

#include <gtest/gtest.h>

#include "core/ui/UIAnimatedItem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/TweenAnimation.h"

namespace Tovu::UI {
namespace {

using Engine::EngineHarness;
using Engine::GameObject;
using Engine::TweenAnimation;

// An animated item with a show and a hide tween, each counting its starts, and a plain object.
class TopBarItemsPerStateTest : public ::testing::Test {
protected:
    TopBarItemsPerStateTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        animated = GameObject::CreateUI("Gold", nullptr);
        Tween(animated, "In", shows);
        Tween(animated, "Out", hides);
        item = animated->AddComponent<UIAnimatedItem>();
        item->SetTweensIds();
        plain = GameObject::CreateUI("Spins", nullptr);
        entry = {"slot", {animated, plain}};
    }

    void Tween(GameObject* object, const char* id, int& starts) {
        auto* tween = object->AddComponent<TweenAnimation>();
        tween->property = Engine::TweenProperty::LocalScale;
        tween->useFrom = true;
        tween->to = Engine::Vec3(1, 1, 1);
        tween->duration = 0.2f;
        tween->id = id;
        tween->autoPlay = false;
        // Bound by reference to shows or hides of the fixture, so tweens that start long after
        // this helper has returned are still counted.
        tween->onStart.Add([&starts] { ++starts; });
    }

    EngineHarness h;
    GameObject* animated = nullptr;
    UIAnimatedItem* item = nullptr;
    GameObject* plain = nullptr;
    TopBarItemsPerState entry;
    int shows = 0;
    int hides = 0;
};

TEST_F(TopBarItemsPerStateTest, ShowingPlaysTheShowTweenOnceAndHidingOnlyDeactivates) {
    entry.Toggle(false);
    h.Tick();
    EXPECT_FALSE(animated->activeSelf());
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(hides, 0) << "no hide tween";

    entry.Toggle(true);
    h.Tick();
    EXPECT_TRUE(animated->activeSelf());
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_TRUE(item->Visible());
    EXPECT_EQ(shows, 1);

    entry.Toggle(true);
    h.Tick();
    EXPECT_EQ(shows, 1) << "already visible";
}

TEST_F(TopBarItemsPerStateTest, ListsByIdentityAndSkipsObjectsThatHaveGone) {
    EXPECT_TRUE(entry.Holds(plain));
    EXPECT_FALSE(entry.Holds(nullptr));
    GameObject* other = GameObject::CreateUI("Shields", nullptr);
    EXPECT_FALSE(entry.Holds(other));

    // The entry keeps its reference to plain, but the reference now yields null and the
    // single-object overload returns on it; animated, listed first, is still hidden.
    Engine::DestroyImmediate(plain);
    TopBarItemsPerState::Toggle(entry.items, false);
    EXPECT_FALSE(animated->activeSelf());
    // nullptr matches the object pointer, not the list, so this reaches the null check of the
    // single-object overload.
    TopBarItemsPerState::Toggle(nullptr, true);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
