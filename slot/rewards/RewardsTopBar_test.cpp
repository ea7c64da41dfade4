/*
 * Checks the rewards layer as BuildRewardsTopBar assembles it, in a small scene with a game canvas
 * and a popup canvas. The fixture builds that scene anew for each test, and the harness then
 * advances frames so that drawing and the fade can be observed. Draw order is read back as object
 * names, bottom to top, while the mask's state is read from its active flag and its CanvasGroup
 * alpha. The remaining tests cover the lookup by type, a bar without its mask and fade, and the
 * raising of Stopped.
 */
#include "slot/rewards/RewardsTopBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "slot/rewards/RewardsTopBarBuilder.h"

namespace Tovu::Rewards {
namespace {

using Engine::GameObject;
using Engine::UiFactory;
using Engine::Vec2;

// The game canvas with a gold and a spins counter, the popups' canvas above it, and the rewards layer built
// on the game canvas.
class RewardsTopBarTest : public ::testing::Test {
protected:
    RewardsTopBarTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        Engine::Canvas* game = UiFactory::CreateCanvas("GameCanvas");
        UiFactory::CreateImage("Screen", game->transform(), Vec2(540, 960));
        gold = UiFactory::CreateRect("GoldCounter", game->transform())
                   ->gameObject()
                   ->AddComponent<UI::UIAnimatedItem>();
        spins = UiFactory::CreateRect("SpinsCounter", game->transform())
                    ->gameObject()
                    ->AddComponent<UI::UIAnimatedItem>();
        Engine::Canvas* popups = UiFactory::CreateCanvas("DialogCanvas", "Dialogs", 100);
        UiFactory::CreateImage("Popup", popups->transform(), Vec2(400, 400));
        // The third entry repeats "gold" with the other item, so a lookup that took the last
        // match, or went past a dead one, would return spins and be caught.
        bar = BuildRewardsTopBar(game->transform(), {{"gold", gold}, {"spins", spins}, {"gold", spins}});
    }

    // Dereferences the mask, so it can't be used once collectMask has been cleared.
    Engine::CanvasGroup* MaskGroup() const { return bar->collectMask->GetComponent<Engine::CanvasGroup>(); }
    // The names of the objects drawn this frame, bottom to top.
    static std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (const auto& item : Engine::UiDrawList::Build()) {
            names.push_back(item.source ? item.source->gameObject()->name() : "?");
        }
        return names;
    }

    // Declared before the harness, so the sorting layers are in place when it is constructed and
    // are restored only after it has been destroyed.
    Testing::ScopedGlobal<std::vector<std::string>> layers_{
        &Engine::SortingLayer::SetLayers, {"Default", "Effects", "Dialogs"}, {"Default"}};
    Engine::EngineHarness h;
    UI::UIAnimatedItem* gold = nullptr;
    UI::UIAnimatedItem* spins = nullptr;
    RewardsTopBar* bar = nullptr;
};

TEST_F(RewardsTopBarTest, TheItemOfATypeIsThatOfItsFirstEntry) {
    EXPECT_EQ(bar->GetUIAnimatedTarget("gold"), gold);
    EXPECT_EQ(bar->GetUIAnimatedTarget("spins"), spins);
    EXPECT_EQ(bar->GetUIAnimatedTarget("shield"), nullptr);
    EXPECT_EQ(bar->GetUIAnimatedTarget("Gold"), nullptr) << "types compare exactly";
    Engine::DestroyImmediate(gold->gameObject());
    // The later "gold" entry still points to the living spins item, yet the lookup stops at the
    // first match and returns null.
    EXPECT_EQ(bar->GetUIAnimatedTarget("gold"), nullptr) << "the first entry's item has gone";
}

TEST_F(RewardsTopBarTest, TheLayerDrawsAboveThePopupsAndItsMaskWaitsForACollect) {
    h.Tick();
    ASSERT_NE(bar->collectMask.Get(), nullptr);
    EXPECT_FALSE(bar->collectMask->activeSelf());
    // The counters are bare rectangles without an image, so they don't appear in the list, and
    // neither does the inactive mask.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Screen", "Popup"}));

    // Created after the mask under the same parent, so it is the later sibling and draws over it.
    GameObject* lifted = UiFactory::CreateImage("Lifted", bar->transform(), Vec2(50, 50))->gameObject();
    bar->ToggleMask(true);
    h.Tick();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Screen", "Popup", "CollectMask", "Lifted"}));
    EXPECT_FLOAT_EQ(MaskGroup()->alpha(), 1);
    bar->ToggleMask(false);
    EXPECT_FALSE(bar->collectMask->activeSelf());
    Engine::DestroyImmediate(lifted);
}

TEST_F(RewardsTopBarTest, TheFadeGoesOutAndTheMaskIsDarkAgainWhenNextShown) {
    // The second round starts from a mask that has already faded out once, which shows that the
    // cycle can be repeated.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bar->ToggleMask(true);
        h.Tick();
        EXPECT_FLOAT_EQ(MaskGroup()->alpha(), 1);
        bar->FadeMask();
        h.RunFor(0.2);
        // After 0.2 s of 0.35 s the alpha is near 0.43; the loose bounds leave room for how the
        // frames divide the time.
        EXPECT_GT(MaskGroup()->alpha(), 0);
        EXPECT_LT(MaskGroup()->alpha(), 1);
        h.RunFor(0.3);
        // 0.5 s have now run, past the end of the fade, so its completion handler has deactivated
        // the mask.
        EXPECT_FALSE(bar->collectMask->activeSelf()) << "faded out, it goes and takes no more touches";
    }
    bar->ToggleMask(true);
    bar->FadeMask();
    h.RunFor(0.1);
    // The fade is about 0.1 s in, with the alpha near 0.71. No frame runs before the check, so the
    // rewind itself has to put the alpha back to 1.
    bar->ToggleMask(true);
    EXPECT_FLOAT_EQ(MaskGroup()->alpha(), 1) << "switched on mid-fade, it is dark again";
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(RewardsTopBarTest, WithoutAMaskOrAFadeNothingHappens) {
    bar->collectMask = nullptr;
    bar->fadeAnimation = nullptr;
    bar->ToggleMask(true);
    bar->FadeMask();
    h.Tick();
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(RewardsTopBarTest, StoppedIsRaisedWhenTheBarIsDisabledDeactivatedOrDestroyed) {
    int stopped = 0;
    auto heard = bar->Stopped.Subscribe([&] { ++stopped; });
    bar->set_enabled(false);
    EXPECT_EQ(stopped, 1);
    // Enabled again before the next step, so that each of the three stops starts from a bar that
    // is enabled and active and adds exactly one to the count.
    bar->set_enabled(true);
    bar->gameObject()->SetActive(false);
    EXPECT_EQ(stopped, 2);
    bar->gameObject()->SetActive(true);
    Engine::DestroyImmediate(bar->gameObject());
    EXPECT_EQ(stopped, 3);
}

}  // namespace
}  // namespace Tovu::Rewards
