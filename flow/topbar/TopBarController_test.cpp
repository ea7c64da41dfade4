/*
 * Drives one TopBarController through its screen state, its scroll handlers, the channel handler
 * and the popup lift, with simple objects as the bar's items. The evidence is the active flags of
 * gold, spins and shields, together with goldPops, the number of times gold's show tween has
 * started. The flags alone can't tell an item left visible from one hidden and shown again; the
 * count can. A frame has to pass before the count is read, since the tween begins within it.
 */
#include "flow/topbar/TopBarController.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/ui/UIAnimatedItem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "server/models/ScreenStateData.h"

namespace Tovu::UI {
namespace {

using Engine::EngineHarness;
using Engine::GameObject;

// Which of gold, spins and shields are active, in that order.
using Shown = std::array<bool, 3>;

// A bar of three items: the gold counter pops in with an "In_" tween (a UIAnimatedItem), the spins and the
// shields are plain objects. "slot" lists all three, "build" the gold only. Every item starts hidden.
class TopBarControllerTest : public ::testing::Test {
protected:
    TopBarControllerTest() : screenState(std::make_shared<User::ScreenStateData>()) {
        h.scene();
        // The scope lasts to the end of the constructor and holds back the start of the components
        // until then. OnEnable returns early while screenState is null, so if it ran right at
        // AddComponent, before the fields below are filled, the bar would never subscribe.
        Engine::SceneManager::BuildScope build;
        root = GameObject::CreateUI("TopBar", nullptr);
        canvas = root->AddComponent<Engine::Canvas>();
        holder = GameObject::CreateUI("Container", root->transform());
        gold = GameObject::CreateUI("Gold", holder->transform());
        auto* pop = gold->AddComponent<Engine::TweenAnimation>();
        pop->property = Engine::TweenProperty::LocalScale;
        pop->useFrom = true;
        pop->from = Engine::Vec3(0.5f, 0.5f, 1);
        pop->to = Engine::Vec3(1, 1, 1);
        pop->duration = 0.2f;
        pop->id = "In";
        // With autoPlay off, the tween starts only when the item is shown, so onStart counts the
        // shows. SetTweensIds comes last, when the tween on the object already has its id.
        pop->autoPlay = false;
        pop->onStart.Add([this] { ++goldPops; });
        gold->AddComponent<UIAnimatedItem>()->SetTweensIds();
        spins = GameObject::CreateUI("Spins", holder->transform());
        shields = GameObject::CreateUI("Shields", holder->transform());
        for (GameObject* item : {gold, spins, shields}) {
            item->SetActive(false);
        }
        controller = root->AddComponent<TopBarController>();
        controller->screenState = screenState;
        controller->container = holder->transform();
        controller->itemsPerState = {{"slot", {gold, spins, shields}}, {"build", {gold}}};
    }

    Shown Items() const { return {gold->activeSelf(), spins->activeSelf(), shields->activeSelf()}; }
    // A frame, so that a show tween started now has begun.
    void Frame() { h.Tick(EngineHarness::kFrame); }

    EngineHarness h;
    std::shared_ptr<User::ScreenStateData> screenState;
    GameObject* root = nullptr;
    Engine::Canvas* canvas = nullptr;
    GameObject* holder = nullptr;
    GameObject* gold = nullptr;
    GameObject* spins = nullptr;
    GameObject* shields = nullptr;
    TopBarController* controller = nullptr;
    int goldPops = 0;
};

TEST_F(TopBarControllerTest, SlotToBuildKeepsTheSharedGoldCounterAndHidesWhatOnlySlotLists) {
    screenState->Set("slot");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, true, true}));
    EXPECT_EQ(goldPops, 1);

    // Slot minus build leaves spins and shields to hide. Going back, only those two are shown
    // again and gold, listed by both, is not touched.
    screenState->Set("build");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, false, false}));
    EXPECT_EQ(goldPops, 1) << "the gold counter stayed visible, so its show tween does not replay";

    screenState->Set("slot");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, true, true}));
    EXPECT_EQ(goldPops, 1);
}

struct ChangeCase {
    const char* name;
    std::vector<std::string> screens;  // set one after the other
    Shown shown;
    int goldPops;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class TopBarScreenChangeTest : public TopBarControllerTest,
                               public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TopBarScreenChangeTest, ShowsTheEntryOfTheNewScreenAndHidesTheRest) {
    const ChangeCase& c = GetParam();
    for (const std::string& screen : c.screens) {
        screenState->Set(screen);
        // A frame after each name lets a tween begin before the next change; otherwise a pop in
        // the middle of the sequence could go uncounted.
        Frame();
    }
    EXPECT_EQ(Items(), c.shown);
    EXPECT_EQ(goldPops, c.goldPops);
}

// The last number of a case is the expected count of pops. For slot, map, slot it is 2: gold pops
// in for slot, goes with map, which has no entry, and pops in again. For build, slot it is 1, as
// gold stays visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopBarScreenChangeTest,
    ::testing::Values(
        ChangeCase{"FromNoEntryEveryObjectOfTheNewOneIsShown", {"build"}, {true, false, false}, 1},
        ChangeCase{
            "ToLoadingTheObjectsOfThePreviousScreenAreHidden", {"slot", "Loading"}, {false, false, false}, 1},
        ChangeCase{
            "ToNoneTheObjectsOfThePreviousScreenAreHidden", {"slot", "none"}, {false, false, false}, 1},
        ChangeCase{"AnUnlistedScreenHidesThePreviousOnes", {"slot", "map"}, {false, false, false}, 1},
        ChangeCase{"BackFromAnUnlistedScreenShowsAgain", {"slot", "map", "slot"}, {true, true, true}, 2},
        ChangeCase{"BuildToSlotAddsWhatBuildLacks", {"build", "slot"}, {true, true, true}, 1},
        ChangeCase{"BetweenUnlistedScreensNothingChanges", {"map", "attack"}, {false, false, false}, 0},
        ChangeCase{"NamesAreCaseSensitive", {"Slot"}, {false, false, false}, 0}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(TopBarControllerTest, TheContainerIsActivatedForEveryScreenButNoneAndLoading) {
    // Switched off by hand, as the fixture builds it active. The controller activates it before
    // looking for entries, which is why "map", without one, is enough.
    holder->SetActive(false);
    screenState->Set("Loading");
    EXPECT_FALSE(holder->activeSelf());
    screenState->Set("none");
    EXPECT_FALSE(holder->activeSelf());
    screenState->Set("map");
    EXPECT_TRUE(holder->activeSelf()) << "also a screen without an entry";
    screenState->Set("Loading");
    EXPECT_TRUE(holder->activeSelf()) << "nothing here deactivates it";
}

TEST_F(TopBarControllerTest, TheSameScreenAgainReshowsOnlyTheListedObjectsThatWereInactive) {
    screenState->Set("slot");
    Frame();
    // Hidden behind the controller's back. Setting the same name still raises the event, now with
    // slot on both sides: nothing is left to hide, and the loop over the new entry finds spins
    // inactive and shows it alone.
    spins->SetActive(false);
    screenState->Set("slot");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, true, true}));
    EXPECT_EQ(goldPops, 1) << "the visible gold counter is left alone";

    gold->SetActive(false);
    screenState->Set("slot");
    Frame();
    EXPECT_TRUE(gold->activeSelf());
    EXPECT_EQ(goldPops, 2) << "a hidden animated item pops in again";
}

// Serves both scroll suites. The start suite shows all three items first, the finish suite leaves
// them hidden; withActiveItems is read by the start suite alone.
struct SwitchCase {
    const char* name;
    SwitchScreenEventData data;
    bool withActiveItems;
    Shown shown;  // every item active before
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class TopBarStartSwitchTest : public TopBarControllerTest,
                              public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TopBarStartSwitchTest, HidesWhatOnlyTheOldScreenListsWhenTheScrollBegins) {
    const SwitchCase& c = GetParam();
    for (GameObject* item : {gold, spins, shields}) {
        item->SetActive(true);
    }
    if (c.withActiveItems) {
        controller->activeItems = {gold};
    }
    controller->OnStartSwitchScreen(c.data);
    EXPECT_EQ(Items(), c.shown);
}

// SlotToBuild hides spins and shields, the two that build lacks. BuildToSlot has nothing to hide,
// since slot lists gold as well; showing the rest isn't this handler's job.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopBarStartSwitchTest,
    ::testing::Values(
        SwitchCase{"SlotToBuild", {"slot", "build"}, false, {true, false, false}},
        SwitchCase{"ToAScreenWithoutEntryAllOfTheOldOnesGo", {"slot", "map"}, false, {false, false, false}},
        SwitchCase{"FromAScreenWithoutEntryNothing", {"map", "build"}, false, {true, true, true}},
        SwitchCase{"BuildToSlotHidesNothing", {"build", "slot"}, false, {true, true, true}},
        SwitchCase{"TheSameScreenWithActiveItemsNothing", {"slot", "slot"}, true, {true, true, true}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(TopBarControllerTest, AScrollHidesEarlyAndTheScreenStateShowsTheNewScreenAfter) {
    screenState->Set("build");
    Frame();
    controller->OnStartSwitchScreen({"build", "slot"});
    EXPECT_EQ(Items(), (Shown{true, false, false})) << "nothing of the build screen is missing in the slot";

    screenState->Set("slot");
    // The scroll hides spins and shields before the state changes, so the later change to build
    // finds them gone already and gold still visible: one pop in all.
    controller->OnStartSwitchScreen({"slot", "build"});
    EXPECT_EQ(Items(), (Shown{true, false, false})) << "spins and shields went as the scroll began";
    screenState->Set("build");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, false, false}));
    EXPECT_EQ(goldPops, 1);
}

class TopBarFinishSwitchTest : public TopBarControllerTest,
                               public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TopBarFinishSwitchTest, ShowsWhatOnlyTheNewScreenListsWhenTheScrollEnds) {
    const SwitchCase& c = GetParam();
    controller->OnFinishSwitchScreen(c.data);
    EXPECT_EQ(Items(), c.shown);
}

// BuildToSlot leaves gold hidden: both entries list it, so the handler takes it for visible and
// shows spins and shields only. From map, which has no entry, the whole slot list is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopBarFinishSwitchTest,
    ::testing::Values(
        SwitchCase{"BuildToSlot", {"build", "slot"}, false, {false, true, true}},
        SwitchCase{"SlotToBuildShowsNothingNew", {"slot", "build"}, false, {false, false, false}},
        SwitchCase{"FromAScreenWithoutEntryAllOfTheNewOnes", {"map", "slot"}, false, {true, true, true}},
        SwitchCase{"ToAScreenWithoutEntryNothing", {"slot", "map"}, false, {false, false, false}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(TopBarControllerTest, AScreenNamedOnAChannelReplacesTheObjectsOfTheLastOne) {
    EXPECT_FALSE(controller->oldValue.has_value());
    controller->HandleUpdateTopBarEvent("slot");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, true, true}));
    EXPECT_EQ(controller->oldValue, "slot");

    // This path does not compare the lists: gold is hidden with the rest of slot and shown again
    // for build, hence the second pop.
    controller->HandleUpdateTopBarEvent("build");
    Frame();
    EXPECT_EQ(Items(), (Shown{true, false, false}));
    EXPECT_EQ(goldPops, 2) << "everything of the last screen was hidden first";

    controller->HandleUpdateTopBarEvent("map");
    EXPECT_EQ(Items(), (Shown{false, false, false}));
    EXPECT_EQ(controller->oldValue, "map");
}

TEST_F(TopBarControllerTest, TheSameNameOnTheChannelIsIgnoredOnlyWhileThereAreActiveItems) {
    controller->HandleUpdateTopBarEvent("slot");
    Frame();
    // activeItems is still empty, so the repeated name is carried out in full: slot is hidden,
    // then shown.
    controller->HandleUpdateTopBarEvent("slot");
    Frame();
    EXPECT_EQ(goldPops, 2) << "hidden and shown again";

    controller->activeItems = {gold};
    spins->SetActive(false);
    controller->HandleUpdateTopBarEvent("slot");
    Frame();
    EXPECT_EQ(goldPops, 2);
    EXPECT_FALSE(spins->activeSelf()) << "nothing happened";
}

TEST_F(TopBarControllerTest, TheStorePopupLiftsTheCanvasOverThePopupsAndPutsItBack) {
    // Neither value is one the controller sets by default, so the checks tell which of the two a
    // call changes. Lowering gives the configured -1, not the earlier 7: the canvas's former state
    // isn't remembered.
    canvas->set_sortingOrder(7);
    canvas->set_sortingLayerName("Effects");
    controller->ToggleOverPopup(true);
    EXPECT_EQ(canvas->sortingOrder(), 50);
    EXPECT_EQ(canvas->sortingLayerName(), "Effects") << "no layer given: the layer stays";
    controller->ToggleOverPopup(false);
    EXPECT_EQ(canvas->sortingOrder(), -1);

    controller->overlaySortingLayer = "Dialogs";
    controller->defaultSortingLayer = "Default";
    controller->ToggleOverPopup(true);
    EXPECT_EQ(canvas->sortingLayerName(), "Dialogs");
    controller->ToggleOverPopup(true);
    EXPECT_EQ(canvas->sortingLayerName(), "Dialogs");
    controller->ToggleOverPopup(false);
    EXPECT_EQ(canvas->sortingLayerName(), "Default");
    EXPECT_EQ(canvas->sortingOrder(), -1);
}

TEST_F(TopBarControllerTest, WithoutACanvasTheLiftDoesNothing) {
    // Gone at once, so the next line already finds no canvas; `canvas` dangles from here on.
    Engine::DestroyImmediate(canvas);
    controller->ToggleOverPopup(true);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(TopBarControllerTest, HearsTheScreenStateOnlyWhileEnabledAndCatchesUpWhenEnabledAgain) {
    EXPECT_EQ(screenState->ScreenChangedEvent.Count(), 1u);
    screenState->Set("slot");
    Frame();

    controller->set_enabled(false);
    EXPECT_EQ(screenState->ScreenChangedEvent.Count(), 0u);
    // heard_ stays at slot through both changes. On enabling, the bar goes from slot straight to
    // build; a detour over map would have hidden gold and made it pop a second time.
    screenState->Set("map");
    screenState->Set("build");
    EXPECT_EQ(Items(), (Shown{true, true, true})) << "not heard";

    controller->set_enabled(true);
    EXPECT_EQ(screenState->ScreenChangedEvent.Count(), 1u);
    EXPECT_EQ(Items(), (Shown{true, false, false}))
        << "from the slot screen it last heard to the build screen";

    // heard_ equals the current name now, so enabling only subscribes again.
    controller->set_enabled(false);
    controller->set_enabled(true);
    Frame();
    EXPECT_EQ(Items(), (Shown{true, false, false}));
    EXPECT_EQ(goldPops, 1) << "nothing changed meanwhile, so nothing is applied";
}

TEST_F(TopBarControllerTest, ADestroyedBarIsNoLongerCalled) {
    // The destruction takes effect with the frame that follows. The fixture's own shared pointer
    // keeps the screen state alive beyond the bar, so its subscribers can still be counted and a
    // name set.
    Engine::Destroy(root);
    Frame();
    EXPECT_EQ(screenState->ScreenChangedEvent.Count(), 0u);
    screenState->Set("slot");
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
