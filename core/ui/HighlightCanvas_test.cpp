/*
 * Checks lifting and restoring on a small scene: a screen canvas, a mask above it and buttons with
 * highlights. DrawOrder turns the frame's draw list into object names, so a lift shows as a name
 * that moves from before Dim to after it, and TapCentre shows who receives touches. Layer names
 * and flags are compared as well where a change cannot be seen in the drawing. The sorting layers
 * are global and are set for the life of the fixture.
 */
#include "core/ui/HighlightCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/fx/SortingGroup.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::UI {
namespace {

using Engine::Canvas;
using Engine::GameObject;
using Engine::UiFactory;

// A screen canvas with the game's elements, and the dark mask: a full-screen dim on a canvas above it, on the
// same layer, that also takes the touches it covers.
class HighlightCanvasTest : public ::testing::Test {
protected:
    HighlightCanvasTest() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        screen = UiFactory::CreateCanvas("Screen", "Default", 0);
        // Both canvases are on Default, so the sorting order decides: 10 for the mask over 0 for
        // the screen.
        mask = UiFactory::CreateCanvas("Mask", "Default", 10);
        UiFactory::CreateImage("Dim", mask->transform(), {540, 960}, Engine::Color(0, 0, 0, 0.6f));
    }

    // A button in the middle of the screen that carries a highlight with `id`.
    HighlightCanvas* AddButton(const std::string& name, const std::string& id,
                               bool hasGraphicRaycaster = false) {
        Engine::SceneManager::BuildScope build;
        Engine::Button* button = UiFactory::CreateButton(name, screen->transform(), {200, 100});
        // The name is copied into the handler, as the parameter is gone when a click arrives;
        // clicks belongs to the fixture and outlives this call.
        button->onClick.Add([this, name] { clicks.push_back(name); });
        auto* element = button->gameObject()->AddComponent<HighlightCanvas>();
        // Set after the component is added, which is early enough: the id is read at lookup and
        // the raycaster flag at lift and restore.
        element->id = id;
        element->hasGraphicRaycaster = hasGraphicRaycaster;
        return element;
    }

    // The names of the objects drawn this frame, bottom to top.
    static std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (const auto& item : Engine::UiDrawList::Build()) {
            // An item without a source becomes a question mark, so it fails the comparison instead
            // of being dropped.
            names.push_back(item.source ? item.source->gameObject()->name() : "?");
        }
        return names;
    }

    // Half of the mask's 540 by 960, where the buttons lie. Press and release go in separate
    // frames, and the click is expected after the second.
    void TapCentre() {
        Engine::Input::QueuePointerDown({270, 480});
        h.Tick();
        Engine::Input::QueuePointerUp({270, 480});
        h.Tick();
    }

    // From lowest to highest: Effects lies above the Default of the mask and Background below it.
    // Declared before the harness, so it is built before it and destroyed after it.
    Testing::ScopedGlobal<std::vector<std::string>> layers_{
        &Engine::SortingLayer::SetLayers, {"Background", "Default", "Effects", "Dialogs"}, {"Default"}};
    Engine::EngineHarness h;
    Canvas* screen = nullptr;
    Canvas* mask = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(HighlightCanvasTest, LiftingAnElementWithoutACanvasAddsOneAboveTheMaskAndRestoringRemovesIt) {
    HighlightCanvas* spin = AddButton("Spin", "SpinButton");
    GameObject* object = spin->gameObject();
    h.Tick();
    // Nothing was recorded on waking, and this is what later makes Restore remove the canvas.
    EXPECT_EQ(spin->canvas.Get(), nullptr);
    EXPECT_EQ(spin->originalSortingLayerName, "");
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Spin", "Dim"}));

    // Effects is a higher layer than the mask's Default, so the mask's order of 10 no longer
    // counts.
    HighlightCanvas::Highlight({"SpinButton"});
    Canvas* added = object->GetComponent<Canvas>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(spin->highlighted);
    EXPECT_EQ(spin->canvas.Get(), added);
    EXPECT_TRUE(added->overrideSorting());
    EXPECT_EQ(added->sortingLayerName(), "Effects");
    EXPECT_EQ(object->GetComponent<Engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Dim", "Spin"}));

    HighlightCanvas::Restore({"SpinButton"});
    EXPECT_FALSE(spin->highlighted);
    EXPECT_EQ(object->GetComponent<Canvas>(), nullptr) << "the added canvas goes at once";
    // Read before the next frame, because a canvas that was removed only at the frame's end would
    // still sort the button above the mask.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Spin", "Dim"}));
    h.Tick();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Spin", "Dim"}));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(HighlightCanvasTest, ALiftedElementTakesTouchesAboveTheMaskOnlyWithItsRaycaster) {
    struct Case {
        bool hasGraphicRaycaster;
        std::vector<std::string> clicksWhileLifted;
    };
    // Both cases draw the button above the mask; the raycaster alone decides whether the tap
    // reaches it.
    for (const Case& c : {Case{true, {"Spin"}}, Case{false, {}}}) {
        SCOPED_TRACE(c.hasGraphicRaycaster ? "with a raycaster" : "without a raycaster");
        clicks.clear();
        HighlightCanvas* spin = AddButton("Spin", "SpinButton", c.hasGraphicRaycaster);
        h.Tick();
        TapCentre();
        EXPECT_TRUE(clicks.empty()) << "the mask covers it";

        spin->Highlight();
        EXPECT_EQ(spin->gameObject()->GetComponent<Engine::GraphicRaycaster>() != nullptr,
                  c.hasGraphicRaycaster);
        TapCentre();
        EXPECT_EQ(clicks, c.clicksWhileLifted);

        clicks.clear();
        spin->Restore();
        EXPECT_EQ(spin->gameObject()->GetComponent<Engine::GraphicRaycaster>(), nullptr);
        TapCentre();
        EXPECT_TRUE(clicks.empty());
        Engine::DestroyImmediate(spin->gameObject());
    }
}

TEST_F(HighlightCanvasTest, AnElementWithItsOwnCanvasMovesItsBranchAndGetsItBack) {
    GameObject* bar = nullptr;
    HighlightCanvas* element = nullptr;
    Canvas* badge = nullptr;
    Canvas* hiddenCanvas = nullptr;
    Engine::SortingGroup* group = nullptr;
    Engine::ParticleSystemRenderer* sparkles = nullptr;
    Engine::ParticleSystemRenderer* hiddenSparkles = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        // Carries a layer of its own but does not override, so it draws with the screen although
        // it names Background.
        Canvas* own = UiFactory::CreateCanvas("Bar", "Background", 0, screen->transform(), false);
        bar = own->gameObject();
        UiFactory::CreateImage("Fill", bar->transform(), {300, 40});
        // Overrides its parent, so Background takes effect and it draws below everything on
        // Default.
        badge = UiFactory::CreateCanvas("Badge", "Background", 1, bar->transform(), true);
        UiFactory::CreateImage("Count", badge->transform(), {40, 40});
        GameObject* hidden = UiFactory::CreateRect("Hidden", bar->transform())->gameObject();
        // An inactive object with a canvas and a renderer shows both rules at once: the canvas is
        // moved by the lift, the renderer is not.
        hiddenCanvas = hidden->AddComponent<Canvas>();
        hiddenCanvas->set_sortingLayerName("Background");
        hiddenSparkles = hidden->AddComponent<Engine::ParticleSystemRenderer>();
        hidden->SetActive(false);
        GameObject* pet = UiFactory::CreateRect("Pet", bar->transform())->gameObject();
        group = pet->AddComponent<Engine::SortingGroup>();
        group->set_sortingLayerName("Background");
        sparkles = pet->AddComponent<Engine::ParticleSystemRenderer>();
        sparkles->set_sortingLayerName("Background");
        element = bar->AddComponent<HighlightCanvas>();
        element->id = "ChallengeBar";
    }
    Canvas* own = bar->GetComponent<Canvas>();
    // The record is made on waking, before any lift has touched the canvas.
    EXPECT_EQ(element->canvas.Get(), own);
    EXPECT_EQ(element->originalSortingLayerName, "Background");
    EXPECT_FALSE(element->overrideSorting);
    h.Tick();
    // The bar draws with the screen; its badge sorts on its own, on the layer below.
    const std::vector<std::string> lowered{"Count", "Fill", "Dim"};
    // Count is on Background, Fill draws with the screen at order 0 on Default, and Dim has order
    // 10 there.
    EXPECT_EQ(DrawOrder(), lowered);

    HighlightCanvas::Highlight({"ChallengeBar"});
    EXPECT_EQ(bar->GetComponents<Canvas>().size(), 1u) << "its own canvas is used";
    EXPECT_TRUE(own->overrideSorting());
    for (const Canvas* c : {own, badge, hiddenCanvas}) {
        EXPECT_EQ(c->sortingLayerName(), "Effects") << c->gameObject()->name();
    }
    EXPECT_EQ(group->sortingLayerName(), "Effects");
    EXPECT_EQ(sparkles->sortingLayerName(), "Effects");
    EXPECT_EQ(hiddenSparkles->sortingLayerName(), "Default") << "renderers of inactive objects stay";
    // On Effects both canvases sort by their own order, so Fill with 0 lies below Count with 1.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Dim", "Fill", "Count"}));

    // Another layer for the lifted branch, as a caller may ask; the element stays lifted.
    element->Highlight("Dialogs");
    // Restore works only on a lifted element, so the flag must survive a change of layer.
    EXPECT_TRUE(element->highlighted);
    EXPECT_EQ(own->sortingLayerName(), "Dialogs");
    EXPECT_EQ(badge->sortingLayerName(), "Dialogs");
    EXPECT_EQ(sparkles->sortingLayerName(), "Dialogs");

    HighlightCanvas::Restore({"ChallengeBar"});
    EXPECT_FALSE(element->highlighted);
    EXPECT_EQ(bar->GetComponent<Canvas>(), own) << "its own canvas stays";
    EXPECT_FALSE(own->overrideSorting());
    // The layer returned to is the one recorded on waking, not the Effects that was in force
    // before Dialogs.
    for (const Canvas* c : {own, badge, hiddenCanvas}) {
        EXPECT_EQ(c->sortingLayerName(), "Background") << c->gameObject()->name();
    }
    EXPECT_EQ(group->sortingLayerName(), "Background");
    EXPECT_EQ(sparkles->sortingLayerName(), "Background");
    EXPECT_EQ(hiddenSparkles->sortingLayerName(), "Default");
    EXPECT_EQ(DrawOrder(), lowered);
}

TEST_F(HighlightCanvasTest, ASecondLiftChangesNothingAndRestoringALoweredElementDoesNothing) {
    HighlightCanvas* spin = AddButton("Spin", "SpinButton", /*hasGraphicRaycaster=*/true);
    spin->Highlight();
    // Finds the canvas and raycaster of the first lift and adds neither again.
    spin->Highlight();
    GameObject* object = spin->gameObject();
    EXPECT_EQ(object->GetComponents<Canvas>().size(), 1u);
    EXPECT_EQ(object->GetComponents<Engine::GraphicRaycaster>().size(), 1u);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Dim", "Spin"}));

    spin->Restore();
    spin->Restore();
    EXPECT_EQ(object->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(object->GetComponent<Engine::GraphicRaycaster>(), nullptr);

    // An element with its own canvas: a second restore leaves the layer as it finds it.
    Canvas* own = object->AddComponent<Canvas>();
    // Set before the second highlight is added, so that this one records Background when it wakes.
    own->set_sortingLayerName("Background");
    auto* owner = object->AddComponent<HighlightCanvas>();
    owner->Highlight();
    owner->Restore();
    // A mark by hand: had the next Restore done its work, the layer would be Background again.
    own->set_sortingLayerName("Dialogs");
    owner->Restore();
    EXPECT_EQ(own->sortingLayerName(), "Dialogs");
}

TEST_F(HighlightCanvasTest, IdsMatchExactlyAndReachEveryActiveElementThatCarriesThem) {
    HighlightCanvas* spins = AddButton("SpinsA", "Spins");
    HighlightCanvas* spinsToo = AddButton("SpinsB", "Spins");
    HighlightCanvas* shields = AddButton("Shields", "Shields");
    HighlightCanvas* inactive = AddButton("SpinsHidden", "Spins");
    // Carries the wanted id, so only its inactive object keeps it out of the matches.
    inactive->gameObject()->SetActive(false);
    AddButton("SpinButton", "SpinButton");

    EXPECT_EQ(HighlightCanvas::Get("Spins"), (std::vector<HighlightCanvas*>{spins, spinsToo}));
    // Spin is the beginning of both Spins and SpinButton, so a search by prefix would find
    // elements here.
    EXPECT_TRUE(HighlightCanvas::Get("Spin").empty());
    EXPECT_TRUE(HighlightCanvas::Get("Looter").empty());

    // The id without a match comes first, to show that the following one is still handled.
    HighlightCanvas::Highlight({"Looter", "Spins"});
    EXPECT_TRUE(spins->highlighted);
    EXPECT_TRUE(spinsToo->highlighted);
    EXPECT_FALSE(shields->highlighted);
    EXPECT_FALSE(inactive->highlighted);
    EXPECT_EQ(inactive->gameObject()->GetComponent<Canvas>(), nullptr);

    std::vector<std::string> ids{"Shields"};
    // A named vector takes the vector overload, where the braced lists take the one for
    // initializer lists.
    HighlightCanvas::Highlight(ids);
    EXPECT_TRUE(shields->highlighted);
    HighlightCanvas::Restore({"Spins", "Shields", "Looter"});
    EXPECT_FALSE(spins->highlighted);
    EXPECT_FALSE(spinsToo->highlighted);
    EXPECT_FALSE(shields->highlighted);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(HighlightCanvasTest, AnInactiveElementIsNotFoundByIdButIsRestoredByRestoreAll) {
    HighlightCanvas* attacker = AddButton("Attacker", "Attacker");
    HighlightCanvas::Highlight({"Attacker"});
    GameObject* object = attacker->gameObject();
    // Only the parent is switched off; the button is inactive through it and drops out of the
    // search by id.
    screen->gameObject()->SetActive(false);

    HighlightCanvas::Restore({"Attacker"});
    EXPECT_NE(object->GetComponent<Canvas>(), nullptr) << "not found while inactive";

    // Null returns before the search; the call after it does the restoring.
    HighlightCanvas::RestoreAll(nullptr);
    HighlightCanvas::RestoreAll(screen->transform());
    EXPECT_EQ(object->GetComponent<Canvas>(), nullptr);
    EXPECT_FALSE(attacker->highlighted);

    screen->gameObject()->SetActive(true);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Attacker", "Dim"}));
}

TEST_F(HighlightCanvasTest, EnablingAgainCountsAsLoweredAndKeepsTheLayerNames) {
    Canvas* own = nullptr;
    HighlightCanvas* element = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        own = UiFactory::CreateCanvas("Looter", "Background", 0, screen->transform(), false);
        element = own->gameObject()->AddComponent<HighlightCanvas>();
        element->id = "Looter";
    }
    element->Highlight();
    // Going off and on again runs OnEnable without a Restore in between.
    own->gameObject()->SetActive(false);
    own->gameObject()->SetActive(true);

    EXPECT_FALSE(element->highlighted);
    EXPECT_FALSE(own->overrideSorting()) << "the override flag it woke with";
    // The lift's layer remains but has no effect, as the canvas no longer overrides its parent.
    EXPECT_EQ(own->sortingLayerName(), "Effects");
    element->Restore();
    EXPECT_EQ(own->sortingLayerName(), "Effects") << "a lowered element is not restored";
}

TEST_F(HighlightCanvasTest, ALiftInTheFrameOfARestoreLastsPastTheFrame) {
    HighlightCanvas* spin = AddButton("Spin", "SpinButton", /*hasGraphicRaycaster=*/true);
    spin->Highlight();
    // Removes canvas and raycaster at once, so the next lift finds neither and adds new ones.
    spin->Restore();
    spin->Highlight();
    // Runs past the end of the frame, where a removal that had been put off would take the canvas
    // away.
    h.RunFrames(2);

    GameObject* object = spin->gameObject();
    ASSERT_EQ(object->GetComponents<Canvas>().size(), 1u);
    EXPECT_EQ(object->GetComponent<Canvas>(), spin->canvas.Get());
    EXPECT_EQ(object->GetComponents<Engine::GraphicRaycaster>().size(), 1u);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Dim", "Spin"}));
    TapCentre();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Spin"}));
}

TEST_F(HighlightCanvasTest, TheAuthoringCheckRecordsTheCanvasOnlyWhileTheGameIsNotRunning) {
    Canvas* own = nullptr;
    HighlightCanvas* element = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        own = UiFactory::CreateCanvas("NextLoot", "Background", 0, screen->transform(), false);
        element = own->gameObject()->AddComponent<HighlightCanvas>();
    }
    // Differs from what was recorded on waking in both layer and flag, so each can show whether a
    // new record was made.
    own->set_sortingLayerName("Dialogs");
    own->set_overrideSorting(true);

    element->OnValidate();
    EXPECT_EQ(element->originalSortingLayerName, "Background") << "the game is running";
    EXPECT_FALSE(element->overrideSorting);

    Testing::ScopedGlobal<bool> editing(&Engine::Application::SetPlaying, false, true);
    element->OnValidate();
    EXPECT_EQ(element->originalSortingLayerName, "Dialogs");
    EXPECT_TRUE(element->overrideSorting);
    EXPECT_EQ(element->canvas.Get(), own);
}

TEST_F(HighlightCanvasTest, RewardHighlightsMoveEveryActiveMatchOntoTheRewardsLayerAndBack) {
    HighlightCanvas* spin = AddButton("Spin", "Spins");
    HighlightCanvas* counter = AddButton("Counter", "Spins");
    HighlightCanvas* hidden = AddButton("Hidden", "Spins");
    HighlightCanvas* other = AddButton("Other", "TopBarGold");
    hidden->gameObject()->SetActive(false);
    Canvas* layer = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        // A higher layer than the mask's, so whatever is moved under it draws above Dim without a
        // canvas of its own.
        layer = UiFactory::CreateCanvas("RewardsLayer", "Dialogs", 180);
    }
    h.Tick();

    HighlightCanvas::HighlightReward({"Spins"}, nullptr);
    EXPECT_EQ(spin->transform()->parent(), screen->transform()) << "without a rewards layer nothing moves";

    HighlightCanvas::HighlightReward({"Spins"}, layer->transform());
    EXPECT_EQ(spin->transform()->parent(), layer->transform());
    EXPECT_EQ(counter->transform()->parent(), layer->transform());
    EXPECT_EQ(hidden->transform()->parent(), screen->transform()) << "an inactive element is not found";
    EXPECT_EQ(other->transform()->parent(), screen->transform());
    EXPECT_FALSE(spin->highlighted) << "the sorting layers are not touched";
    // Other stays under the mask, and the two moved buttons follow in the order they were handled.
    // Hidden is not drawn.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Other", "Dim", "Spin", "Counter"}));

    HighlightCanvas::RestoreReward({"Spins"});
    EXPECT_EQ(spin->transform()->parent(), screen->transform());
    EXPECT_EQ(counter->transform()->parent(), screen->transform());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
