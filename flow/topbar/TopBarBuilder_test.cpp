/*
 * Builds a complete top bar on a game canvas and checks what only the assembled bar can show:
 * layout, touch, texts, draw order and its ties to the shared assets. Build returns a TopBar
 * through which the tests read the objects back, after the harness has let frames pass. A value
 * stored before Build has to be picked up as the bar starts, while a later change reaches it by
 * notification. The expected positions rest on a 540 by 960 screen whose pixels match canvas units
 * one to one.
 */
#include "flow/topbar/TopBarBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "core/ui/CollectAnimationTarget.h"
#include "core/ui/HighlightCanvas.h"
#include "engine/anim/Animator.h"
#include "engine/base/Subscriptions.h"
#include "engine/device/Screen.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "flow/topbar/ShieldPanel.h"
#include "flow/topbar/TopBarController.h"
#include "flow/topbar/TopBarView.h"
#include "server/shared/SharedAssets.h"

namespace Tovu::UI {
namespace {

using Engine::Canvas;
using Engine::EngineHarness;
using Engine::GameObject;
using Engine::UiFactory;
using Engine::Vec2;
using Services::SharedAssets;

// The game scene's canvas with the bar on it, wired to the shared assets as the game scene wires it.
class TopBarBuilderTest : public ::testing::Test {
protected:
    TopBarBuilderTest() { h.scene(); }

    // Fills a fresh struct on each call, yet the same shared state is behind it, so two bars built
    // in one test listen to the same screen state; the restart test depends on that.
    TopBarWiring Wiring() const {
        TopBarWiring wiring;
        wiring.screenState = SharedAssets::ScreenState();
        wiring.userModel = SharedAssets::User();
        wiring.visibleShields = SharedAssets::Int(SharedAssets::VisibleShields);
        wiring.extraSpinsEvent = SharedAssets::EventArg(SharedAssets::ExtraSpinsEvent);
        return wiring;
    }

    // A game canvas with a bar on it; the frame after lets everything start.
    TopBar Build() {
        gameCanvas = UiFactory::CreateCanvas("GameCanvas", "Default", 0);
        TopBar bar = BuildTopBar(gameCanvas->transform(), Wiring());
        h.Tick();
        return bar;
    }

    // The list runs from back to front: a canvas on Dialogs draws over one on Default whatever
    // their orders. Being declared before `h`, the layers are in place before the harness starts
    // and stay until it is gone, since members are destroyed in reverse order.
    Testing::ScopedGlobal<std::vector<std::string>> layers_{
        &Engine::SortingLayer::SetLayers, {"Default", "Effects", "Dialogs"}, {"Default"}};
    EngineHarness h;
    Canvas* gameCanvas = nullptr;
};

TEST_F(TopBarBuilderTest, LaysTheBarAlongTheTopOfTheScreen) {
    TopBar bar = Build();
    ASSERT_NE(bar.root, nullptr);
    EXPECT_NE(bar.root->GetComponent<Menu::TopBar::TopBarView>(), nullptr);
    EXPECT_EQ(bar.controller->gameObject(), bar.root);
    EXPECT_EQ(bar.controller->container.Get(), bar.container);
    const Engine::Rect screen = gameCanvas->rectTransform()->WorldRect();
    const Engine::Rect strip = bar.container->Find("TopBarStrip")->gameObject()->rectTransform()->WorldRect();
    EXPECT_FLOAT_EQ(strip.width, screen.width);
    EXPECT_FLOAT_EQ(strip.height, 80.f);
    EXPECT_FLOAT_EQ(strip.yMax(), screen.yMax());
    for (GameObject* item : {bar.gold, bar.spins, bar.shields}) {
        const Engine::Rect r = item->rectTransform()->WorldRect();
        EXPECT_GE(r.xMin(), strip.xMin()) << item->name();
        EXPECT_LE(r.xMax(), strip.xMax()) << item->name();
        EXPECT_GE(r.yMin(), strip.yMin()) << item->name();
        EXPECT_LE(r.yMax(), strip.yMax()) << item->name();
        EXPECT_TRUE(item->activeInHierarchy()) << "visible before the screen state first changes";
    }
    // No safe area was set, so the anchor maximum stays at the screen's top right corner; in the
    // notch test y becomes 920/960 instead.
    EXPECT_EQ(bar.controller->AnchorMax(), Vec2(1, 1));
}

TEST_F(TopBarBuilderTest, LetsTouchesThroughToTheScreenBelow) {
    Build();
    Engine::Button* below = UiFactory::CreateButton("Below", gameCanvas->transform(), Vec2(540, 960));
    // Created after the bar, the button would be its later sibling. Moved to the front of the list
    // it draws first and lies below the bar, so a hit on it proves that the bar let the touch
    // pass.
    below->transform()->SetAsFirstSibling();
    h.Tick();
    // The first point is the middle of the screen, the second lies in the strip, which covers y
    // 880 to 960 on a screen 960 high.
    EXPECT_EQ(Engine::EventSystem::current()->Raycast({270, 480}), below->gameObject());
    EXPECT_EQ(Engine::EventSystem::current()->Raycast({100, 920}), below->gameObject()) << "under the strip";
}

TEST_F(TopBarBuilderTest, KeepsTheStripUnderTheNotch) {
    // The area's top edge is at 30 + 890 = 920, which leaves 40 of the 960 pixels to the notch, so
    // the strip has to end 40 below the screen's top. It is set before Build, so the bar already
    // starts with it.
    Engine::Screen::SetSafeArea(Engine::Rect(0, 30, 540, 890));
    TopBar bar = Build();
    const Engine::Rect screen = gameCanvas->rectTransform()->WorldRect();
    const Engine::Rect strip = bar.container->Find("TopBarStrip")->gameObject()->rectTransform()->WorldRect();
    EXPECT_NEAR(strip.yMax(), screen.yMax() - 40.f, 0.01f);
    EXPECT_NEAR(bar.controller->AnchorMax().x, 1.f, 1e-5f);
    EXPECT_NEAR(bar.controller->AnchorMax().y, 920.f / 960.f, 1e-5f);
}

TEST_F(TopBarBuilderTest, CarriesTheFlyDestinationsAndHighlightsTheEffectsLookFor) {
    TopBar bar = Build();
    const std::vector<std::pair<const char*, GameObject*>> targets = {
        {"TopBarGold", bar.gold},   {"Spins", bar.spins},     {"SpinsBar", bar.spins},
        {"TopBarSpins", bar.spins}, {"Shields", bar.shields}, {"Shield1", bar.shields},
        {"Shield2", bar.shields},   {"Shield3", bar.shields},
    };
    for (const auto& [type, item] : targets) {
        GFX::CollectAnimationTarget* target = GFX::CollectAnimationTarget::GetByType(type);
        ASSERT_NE(target, nullptr) << type;
        EXPECT_TRUE(target->transform()->IsChildOf(item->transform())) << type;
    }
    const std::vector<std::pair<const char*, GameObject*>> highlights = {
        {"TopBarGold", bar.gold}, {"Spins", bar.spins}, {"Shields", bar.shields}};
    for (const auto& [id, item] : highlights) {
        const std::vector<HighlightCanvas*> found = HighlightCanvas::Get(id);
        ASSERT_EQ(found.size(), 1u) << id;
        EXPECT_EQ(found[0]->gameObject(), item) << id;
    }

    // A shield flies to its slot while the icon in it is still hidden.
    SharedAssets::User()->shieldModel->SetAndNotify({0, 3});
    // With an amount of 0 out of 3 the three icons are inactive, so a lookup that found targets
    // only on visible icons would return null here.
    EXPECT_NE(GFX::CollectAnimationTarget::GetByType("Shield1"), nullptr);
    EXPECT_NE(GFX::CollectAnimationTarget::GetByType("Shield3"), nullptr);
}

TEST_F(TopBarBuilderTest, ShowsThePlayersGoldAndSpins) {
    // Written straight into the value, with no notification: the bar must read it when it starts.
    SharedAssets::User()->gold->value = 1234;
    User::SpinData spins;
    spins.balance = 25;
    spins.maxBalance = 50;
    SharedAssets::User()->spinConfig->value = spins;
    TopBar bar = Build();
    auto* gold = bar.gold->transform()->Find("GoldText")->gameObject()->GetComponent<Engine::Text>();
    auto* count = bar.spins->transform()->Find("SpinsText")->gameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(gold->text(), "1,234");
    EXPECT_EQ(count->text(), "25");

    SharedAssets::User()->gold->SetAndNotify(2000);
    h.RunFor(1.0);
    EXPECT_EQ(gold->text(), "2,000");
}

struct ScreenCase {
    const char* screen;
    std::array<bool, 3> shown;  // gold, spins, shields
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.screen;
}

class TopBarItemsPerScreenTest : public TopBarBuilderTest,
                                 public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TopBarItemsPerScreenTest, EachScreenShowsItsOwnSelection) {
    const ScreenCase& c = GetParam();
    TopBar bar = Build();
    // Starting from "slot", which shows all three, makes a case prove the hiding as well as the
    // showing. For "attack" gold stays while spins and shields go; for the slot case the name is
    // set twice and nothing may vanish.
    SharedAssets::ScreenState()->Set("slot");
    SharedAssets::ScreenState()->Set(c.screen);
    // Half a second lets the show tweens finish; the scale check below would otherwise catch an
    // item in mid-pop.
    h.RunFor(0.5);
    EXPECT_EQ(
        (std::array<bool, 3>{bar.gold->activeSelf(), bar.spins->activeSelf(), bar.shields->activeSelf()}),
        c.shown);
    for (GameObject* item : {bar.gold, bar.spins, bar.shields}) {
        if (item->activeSelf()) {
            EXPECT_FLOAT_EQ(item->transform()->localScale().x, 1.f) << item->name() << " popped in fully";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TopBarItemsPerScreenTest,
    ::testing::Values(ScreenCase{"slot", {true, true, true}}, ScreenCase{"build", {true, true, false}},
                      ScreenCase{"map", {true, true, false}}, ScreenCase{"attack", {true, false, false}},
                      ScreenCase{"loot", {true, false, false}}, ScreenCase{"store", {true, true, false}},
                      ScreenCase{"collectibles_lobby", {true, true, false}},
                      ScreenCase{"Loading", {false, false, false}},
                      ScreenCase{"none", {false, false, false}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.screen); });

// The index in this frame's draw list of the first item drawn from under `object`; -1 when none.
int DrawIndex(const GameObject* object) {
    // The list is built anew on each call, so it reflects a sorting change at once, without a
    // frame in between. Later items draw over earlier ones, hence a greater index means further on
    // top.
    const std::vector<Engine::UiDrawItem> items = Engine::UiDrawList::Build();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Engine::Graphic* source = items[i].source;
        if (source != nullptr && (source->gameObject() == object ||
                                  source->gameObject()->transform()->IsChildOf(object->transform()))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST_F(TopBarBuilderTest, LiesOverThePopupsWhileTheStorePopupAsksAndUnderTheDarkMaskOtherwise) {
    TopBar bar = Build();
    // The backdrop is a later sibling than the bar, so sibling order alone would draw it over the
    // bar; the bar's own canvas has to sort above it.
    Engine::Image* screenBackdrop =
        UiFactory::CreateImage("Backdrop", gameCanvas->transform(), Vec2(540, 960));
    Canvas* maskCanvas = UiFactory::CreateCanvas("DarkMask", "Default", 10, gameCanvas->transform(), true);
    Engine::Image* mask = UiFactory::CreateImage("Mask", maskCanvas->transform(), Vec2(540, 960));
    Canvas* dialogs = UiFactory::CreateCanvas("DialogCanvas", "Dialogs", 100);
    Engine::Image* popup = UiFactory::CreateImage("Popup", dialogs->transform(), Vec2(400, 600));
    Canvas* loading = UiFactory::CreateCanvas("LoadingCanvas", "Dialogs", 200);
    Engine::Image* overlay = UiFactory::CreateImage("Overlay", loading->transform(), Vec2(540, 960));
    h.Tick();

    GameObject* strip = bar.root;
    EXPECT_LT(DrawIndex(screenBackdrop->gameObject()), DrawIndex(strip)) << "over the screens";
    EXPECT_LT(DrawIndex(strip), DrawIndex(mask->gameObject())) << "under the dark mask";
    EXPECT_LT(DrawIndex(strip), DrawIndex(popup->gameObject()));

    // Lifted, the bar needs the Dialogs layer as well as an order between the popup's 100 and the
    // overlay's 200: on Default no order would bring it above the popup.
    bar.controller->ToggleOverPopup(true);
    EXPECT_GT(DrawIndex(strip), DrawIndex(popup->gameObject())) << "the store popup is open";
    EXPECT_LT(DrawIndex(strip), DrawIndex(overlay->gameObject())) << "the blocking overlay stays on top";

    bar.controller->ToggleOverPopup(false);
    EXPECT_LT(DrawIndex(strip), DrawIndex(popup->gameObject()));
    EXPECT_LT(DrawIndex(strip), DrawIndex(mask->gameObject()));
}

TEST_F(TopBarBuilderTest, TheShieldPanelFollowsTheShieldModelAndWritesTheVisibleCount) {
    std::vector<std::string> extraSpins;
    Engine::Subscriptions watched;
    // The payload must hold a std::string, as any_cast throws on another type. `watched` is
    // declared after the vector, so it is destroyed first, while what the handler writes to still
    // exists.
    watched.Add(SharedAssets::EventArg(SharedAssets::ExtraSpinsEvent)->Subscribe([&](const std::any& text) {
        extraSpins.push_back(std::any_cast<std::string>(text));
    }));
    std::shared_ptr<User::ShieldModel> shields = SharedAssets::User()->shieldModel;
    shields->value = {2, 3};
    TopBar bar = Build();
    const auto iconsShown = [&bar] {
        int shown = 0;
        for (const Engine::Ref<Engine::Image>& icon : bar.shieldPanel->shields) {
            shown += icon->gameObject()->activeInHierarchy() ? 1 : 0;
        }
        return shown;
    };
    ASSERT_EQ(bar.shieldPanel->shields.size(), 3u);
    EXPECT_EQ(iconsShown(), 2);
    EXPECT_EQ(SharedAssets::Int(SharedAssets::VisibleShields)->value, 2);

    // Five of at most three: the three slots fill up, the surplus 5 - 3 = 2 goes out as "+2" on
    // the extra spins event, and the model's own amount is cut back to 3.
    shields->SetAndNotify({5, 3});
    EXPECT_EQ(iconsShown(), 3);
    EXPECT_EQ(SharedAssets::Int(SharedAssets::VisibleShields)->value, 3);
    EXPECT_EQ(extraSpins, (std::vector<std::string>{"+2"}));
    EXPECT_EQ(shields->value.amount, 3);
    auto* animator = bar.shields->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // One frame lets the animator enter the break state; within the following second it has to
    // come back to idle by itself.
    h.Tick();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("shield_break"));
    h.RunFor(1.0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_TRUE(h.UnhandledReports().empty());

    shields->SetAndNotify({0, 3});
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_EQ(SharedAssets::Int(SharedAssets::VisibleShields)->value, 0);
}

// A restart unloads the game scene and builds it anew: the bar of the old scene must never hear the shared
// screen state again.
TEST_F(TopBarBuilderTest, AfterARestartOnlyTheNewBarHearsTheScreenState) {
    TopBar first = Build();
    SharedAssets::ScreenState()->Set("slot");
    Engine::Ref<GameObject> firstSpins(first.spins);
    Engine::Destroy(gameCanvas->gameObject());
    // The tick carries out the destruction; the count of 0 then shows that the old bar let go of
    // its subscription.
    h.Tick();
    ASSERT_FALSE(firstSpins);
    EXPECT_EQ(SharedAssets::ScreenState()->ScreenChangedEvent.Count(), 0u);

    TopBar second = Build();
    EXPECT_EQ(SharedAssets::ScreenState()->ScreenChangedEvent.Count(), 1u);
    // The shared state still holds "slot" from the first bar. The new bar takes that name over
    // without applying it, so this is a change from slot to attack, which hides the spins and
    // shields that were visible from the start.
    SharedAssets::ScreenState()->Set("attack");
    EXPECT_TRUE(second.gold->activeSelf());
    EXPECT_FALSE(second.spins->activeSelf());
    EXPECT_FALSE(second.shields->activeSelf());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
