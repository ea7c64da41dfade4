/*
 * Builds views with View on the fixture's canvas, hands them to the layout and reads the result
 * back from the scene: each button's active flag, sprites and position. The layout keeps its
 * buttons between calls, so the second test compares pointers and counts after a repeated SetData.
 * Build starts and completions are called by hand, with new building data passed in between.
 */
#include "covel/buildmenus/UpgradeButtonsLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "covel/buildmenus/BuildMenusTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

using Testing::Building;

class UpgradeButtonsLayoutTest : public Testing::BuildMenusFixture {
protected:
    // Four different sprites, so a check on an icon can tell upgrade from fix and normal from
    // pressed. They are in place before a test first calls SetData.
    UpgradeButtonsLayoutTest() {
        Engine::GameObject* root = Engine::GameObject::CreateUI("UpgradeButtonsLayout", canvas->transform());
        layout = root->AddComponent<UpgradeButtonsLayout>();
        auto sprites = std::make_shared<UpgradeButtonAssets>();
        sprites->upgrade = Engine::Sprite::Placeholder("upgrade", Engine::Vec2(8, 8));
        sprites->upgradePressed = Engine::Sprite::Placeholder("upgradePressed", Engine::Vec2(8, 8));
        sprites->fix = Engine::Sprite::Placeholder("fix", Engine::Vec2(8, 8));
        sprites->fixPressed = Engine::Sprite::Placeholder("fixPressed", Engine::Vec2(8, 8));
        layout->buttonSprites = sprites;
    }

    // Fills in just the anchor and the data of the view. The anchor is a child of the view's
    // object, so a button placed there has to cross from one parent to another.
    BuildItemView* View(const Data::BuildingData& data, Engine::Vec2 at = {}) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Building_" + data.type, canvas->transform());
        auto* view = go->AddComponent<BuildItemView>();
        Engine::RectTransform* anchor =
            Engine::UiFactory::CreateRect("UpgradeButtonContainer", go->transform());
        anchor->set_anchoredPosition(at);
        view->upgradeButtonContainer = anchor;
        view->Data = data;
        return view;
    }

    // Reads the button's own flag, which stays as it was when a parent is switched off.
    static bool Shown(const UpgradeButton* button) { return button->gameObject()->activeSelf(); }

    UpgradeButtonsLayout* layout = nullptr;
};

// Level 4 is the maximum here: the house at 1 and the damaged ship at 2 show their buttons, the
// tower at 4 does not.
TEST_F(UpgradeButtonsLayoutTest, OneButtonPerTypeAtTheAnchorShownBelowTheMaximum) {
    BuildItemView* house = View(Building("house", 1), {-80, 30});
    BuildItemView* ship = View(Building("ship", 2, 4, true), {60, -20});
    BuildItemView* tower = View(Building("tower", 4), {0, 100});
    layout->SetData({house, ship, tower});

    UpgradeButton* houseButton = layout->GetButtonByType("house");
    UpgradeButton* shipButton = layout->GetButtonByType("ship");
    ASSERT_NE(houseButton, nullptr);
    ASSERT_NE(shipButton, nullptr);
    EXPECT_TRUE(Shown(houseButton));
    EXPECT_TRUE(Shown(shipButton));
    // The tower's button is looked up without a null check: a building at its maximum still gets a
    // button, just an inactive one.
    EXPECT_FALSE(Shown(layout->GetButtonByType("tower")));
    EXPECT_EQ(houseButton->gameObject()->name(), "UpgradeButton_house");
    // Compares position() and not the anchored position, because button and anchor have different
    // parents.
    EXPECT_EQ(houseButton->transform()->position(), house->upgradeButtonContainer->position());
    EXPECT_EQ(houseButton->icon->sprite(), layout->buttonSprites->upgrade);
    EXPECT_EQ(houseButton->pressedStateSprite(), layout->buttonSprites->upgradePressed);
    EXPECT_EQ(shipButton->icon->sprite(), layout->buttonSprites->fix);
    EXPECT_EQ(shipButton->pressedStateSprite(), layout->buttonSprites->fixPressed);
}

TEST_F(UpgradeButtonsLayoutTest, TheViewsTwiceMakeNoSecondButton) {
    BuildItemView* house = View(Building("house", 1));
    layout->SetData({house});
    UpgradeButton* first = layout->GetButtonByType("house");
    // Changes the data inside the same view, so the second pass must refresh the button from level
    // 1 undamaged to level 2 damaged.
    house->Data = Building("house", 2, 4, true);
    layout->SetData({house});
    EXPECT_EQ(layout->buttons().size(), 1u);
    // Would catch a second button left in the scene even if the map still held one entry.
    EXPECT_EQ(layout->transform()->childCount(), 1);
    EXPECT_EQ(layout->GetButtonByType("house"), first);
    EXPECT_TRUE(first->data.isDamaged);
    EXPECT_EQ(first->icon->sprite(), layout->buttonSprites->fix);
}

// The farm goes from level 2 to 3 and the statue from 3 to 4, so the same calls end differently.
TEST_F(UpgradeButtonsLayoutTest, AButtonIsHiddenWhileItsBuildingBuildsAndACompleteOneStaysHidden) {
    layout->SetData({View(Building("farm", 2)), View(Building("statue", 3))});
    UpgradeButton* farm = layout->GetButtonByType("farm");
    UpgradeButton* statue = layout->GetButtonByType("statue");

    layout->HandleBuildStarted("farm");
    layout->HandleBuildStarted("statue");
    EXPECT_FALSE(Shown(farm));
    EXPECT_FALSE(Shown(statue));

    // The statue's build completed it: the new data arrives before the build is done.
    layout->SetData(Building("statue", 4));
    layout->SetData(Building("farm", 3));
    // Completion shows the farm again at level 3, but must not bring back the statue's button at
    // level 4.
    layout->HandleBuildComplete("farm");
    layout->HandleBuildComplete("statue");
    EXPECT_TRUE(Shown(farm));
    EXPECT_FALSE(Shown(statue));
}

TEST_F(UpgradeButtonsLayoutTest, NewDataForATypeWithoutAButtonIsIgnoredAndToggleSwitchesTheLayout) {
    // A lone building carries no anchor, so this overload refreshes existing buttons and makes
    // none.
    layout->SetData(Building("house", 1));
    EXPECT_EQ(layout->GetButtonByType("house"), nullptr);
    layout->Toggle(false);
    EXPECT_FALSE(layout->gameObject()->activeSelf());
    layout->Toggle(true);
    EXPECT_TRUE(layout->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Tovu::Covel
