/*
 * Drives BuildItemView::ToggleMenu through opening, closing and reopening, using the registered
 * menu template and the fixture's record of the pictures asked for. The fixture's `missing` set
 * makes a picture fail to load, and a tick after a close lets the destroyed menu go.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "covel/buildmenus/BuildMenuView.h"
#include "covel/buildmenus/BuildMenusTestSupport.h"
#include "covel/views/BuildItemView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

using Testing::Building;

class BuildItemViewMenuTest : public Testing::BuildMenusFixture {
protected:
    BuildItemViewMenuTest() {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Building_house", canvas->transform());
        view = go->AddComponent<BuildItemView>();
        Engine::RectTransform* holder = Engine::UiFactory::CreateRect("BuildMenuHolder", go->transform());
        // The holder starts hidden, so finding it active later proves that ToggleMenu showed it.
        holder->gameObject()->SetActive(false);
        view->buildMenuHolder = holder;
    }

    BuildItemView* view = nullptr;
};

TEST_F(BuildItemViewMenuTest, OpensAMenuFromTheTutorialCovelsPackAndClosesIt) {
    view->Data = Building("house", 1);
    BuildMenuView* menu = view->ToggleMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(view->buildMenuHolder->gameObject()->activeSelf());
    EXPECT_TRUE(menu->transform()->IsChildOf(view->buildMenuHolder.Get()));
    // Progress 1 asks for the picture of level 2, hence the suffix _02.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"building_house_02", "mexican"}}));
    EXPECT_EQ(menu->Data.type, "house");
    EXPECT_EQ(menu->icon->sprite()->name(), "building_house_02");
    EXPECT_EQ(menu->gameObject()->name(), "BuildMenu_house");

    EXPECT_EQ(view->ToggleMenu(), nullptr);
    EXPECT_FALSE(view->buildMenuHolder->gameObject()->activeSelf());
    // The closed menu is looked for only after a tick, since Destroy need not remove it at once.
    h.Tick();
    EXPECT_EQ(view->gameObject()->GetComponentInChildren<BuildMenuView>(true), nullptr);

    // Opens again once the old one is gone.
    EXPECT_NE(view->ToggleMenu(), nullptr);
}

// Progress 4 plus one would ask for level 5; the maximum brings it back to 4.
TEST_F(BuildItemViewMenuTest, TheLevelAskedForIsClampedToTheMaximum) {
    view->Data = Building("house", 4);
    ASSERT_NE(view->ToggleMenu(), nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"building_house_04", "mexican"}}));
}

TEST_F(BuildItemViewMenuTest, WithoutDataOrPictureTheMenuStaysEmpty) {
    BuildMenuView* menu = view->ToggleMenu();
    ASSERT_NE(menu, nullptr);
    // An empty type skips the picture request, yet the menu still opens.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(menu->Data.type.empty());
    EXPECT_EQ(view->ToggleMenu(), nullptr);
    h.Tick();

    view->Data = Building("house", 0);
    // Set runs only when the load succeeds, so this failure leaves a log line and a menu whose
    // type is still empty.
    missing.insert("building_house_01");
    menu = view->ToggleMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Logged("building_house_01"));
    EXPECT_TRUE(menu->Data.type.empty());
}

}  // namespace
}  // namespace Tovu::Covel
