/*
 * Puts the super loot pet through its animator and its hiding, as the template builder delivers it
 * under a canvas. The fixture owns the harness whose ticks move the animator, so each state is
 * checked only after time has been run. A second pet, made by hand, covers the case without an
 * animator or a parent.
 */
#include "covel/lootpopups/SuperLootCharacter.h"

#include <gtest/gtest.h>

#include "covel/lootpopups/LootPopupTemplates.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

class SuperLootCharacterTest : public ::testing::Test {
protected:
    SuperLootCharacterTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("ScreenCanvas");
    }

    Engine::EngineHarness h;
    Engine::Canvas* canvas = nullptr;
};

TEST_F(SuperLootCharacterTest, PullCoinsPlaysThePullAndTheCharacterGoesBackToIdle) {
    SuperLootCharacter* character = BuildSuperLootCharacter(canvas->transform());
    h.Tick();
    Engine::Animator* animator = character->animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(character->triggerPullCoins, "pull_coins");
    EXPECT_EQ(animator->GetCurrentStateName(0), "Base Layer.idle");

    character->PullCoins();
    // The trigger stays pending until the next tick uses it to enter the pull state.
    EXPECT_TRUE(animator->IsTriggerSet("pull_coins"));
    h.Tick();
    EXPECT_EQ(animator->GetCurrentStateName(0), "Base Layer.pull");
    h.RunFor(1.5);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Base Layer.idle");
}

TEST_F(SuperLootCharacterTest, HideHidesTheHolderAndWithoutOneTheCharacterItself) {
    SuperLootCharacter* character = BuildSuperLootCharacter(canvas->transform());
    Engine::GameObject* holder = character->transform()->parent()->gameObject();
    character->Hide();
    EXPECT_FALSE(holder->activeSelf());
    // Only the parent is switched off: the character keeps its own flag and is inactive through
    // the hierarchy.
    EXPECT_TRUE(character->gameObject()->activeSelf());
    EXPECT_FALSE(character->gameObject()->activeInHierarchy());

    // Created without a parent, so Hide has to fall back to the object itself.
    Engine::GameObject* lone = Engine::GameObject::Create("Lone");
    auto* alone = lone->AddComponent<SuperLootCharacter>();
    alone->PullCoins();  // without an animator: nothing
    alone->Hide();
    EXPECT_FALSE(lone->activeSelf());
}

}  // namespace
}  // namespace Tovu::Covel
