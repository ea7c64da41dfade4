/*
 * Exercises a single upgrade button made from its registered template, from SetData through
 * pictures, presses and hiding. Pointer input is queued and takes effect over harness ticks,
 * whereas Press() raises the click directly. The last tests fix the visibility rule: a refresh may
 * hide a button but does not show one.
 */
#include "covel/buildmenus/UpgradeButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "covel/buildmenus/BuildMenuTemplates.h"
#include "covel/buildmenus/BuildMenusTestSupport.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Input.h"

namespace Tovu::Covel {
namespace {

using Testing::Building;

class UpgradeButtonTest : public Testing::BuildMenusFixture {
protected:
    // Depends on the fixture's constructor having registered the build menu templates.
    UpgradeButton* NewButton() {
        Engine::GameObject* root = Engine::TemplateRegistry::Shared().Instantiate(
            BuildMenuPaths::UpgradeButton, canvas->transform());
        return root->GetComponent<UpgradeButton>();
    }
    std::shared_ptr<Engine::Sprite> normal = Engine::Sprite::Placeholder("normal", Engine::Vec2(8, 8));
    std::shared_ptr<Engine::Sprite> pressed = Engine::Sprite::Placeholder("pressed", Engine::Vec2(8, 8));
};

TEST_F(UpgradeButtonTest, SetDataShowsTheNormalPictureAndKeepsThePressedOne) {
    UpgradeButton* button = NewButton();
    ASSERT_NE(button, nullptr);
    button->SetData(Building("farm", 1), {normal, pressed});
    EXPECT_EQ(button->gameObject()->name(), "UpgradeButton_farm");
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_EQ(button->icon->sprite(), normal);
    EXPECT_EQ(button->pressedStateSprite(), pressed);
}

TEST_F(UpgradeButtonTest, HeldDownTheButtonShowsThePressedPicture) {
    UpgradeButton* button = NewButton();
    button->SetData(Building("farm", 1), {normal, pressed});
    h.Tick();
    // The button sits at the centre of the canvas, which fills the logical screen.
    const Engine::Vec2 at(270, 480);
    Engine::Input::QueuePointerDown(at);
    // The icon is changed by the button's Update, which polls the held state, so frames have to
    // pass before the pressed picture can be seen.
    h.Tick();
    h.Tick();
    EXPECT_EQ(button->icon->sprite(), pressed);
    Engine::Input::QueuePointerUp(at);
    h.Tick();
    h.Tick();
    EXPECT_EQ(button->icon->sprite(), normal);
}

TEST_F(UpgradeButtonTest, ClickRaisesUpgradeEventWithTheType) {
    UpgradeButton* button = NewButton();
    std::vector<std::string> heard;
    // Declared after `heard` and so destroyed before it; the handler cannot outlive the vector it
    // writes to.
    Engine::Subscriptions subs;
    subs.Add(button->upgradeEvent, [&](const std::string& type) { heard.push_back(type); });
    // Damaged on purpose: a repair raises the same event as an upgrade, carrying just the type.
    button->SetData(Building("ship", 2, 4, true), {normal, pressed});
    button->button->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"ship"}));
}

TEST_F(UpgradeButtonTest, ACompleteBuildingsButtonHidesAndStaysHiddenWhenShown) {
    UpgradeButton* button = NewButton();
    button->SetData(Building("house", 4), {normal, pressed});
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // Activation runs OnEnable, which refreshes with the stored 4 of 4 and hides the button again
    // before the next check.
    button->gameObject()->SetActive(true);
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(UpgradeButtonTest, RefreshNeverShowsAHiddenButton) {
    UpgradeButton* button = NewButton();
    // Progress 1 of 4 gives Refresh no reason to hide, so the hidden state checked below comes
    // from the SetActive call alone.
    button->SetData(Building("house", 1), {normal, pressed});
    button->gameObject()->SetActive(false);
    button->Refresh();
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Tovu::Covel
