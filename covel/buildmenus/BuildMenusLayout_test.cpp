/*
 * Drives BuildMenusLayout with building views placed on a canvas and checks the menus it makes.
 * The fixture's picture loader records each request in `asked`, and rejects names put into
 * `missing`. Its promises are already settled when returned, and the tests read the menus straight
 * after SetData without a tick. Most checks therefore follow one path: view data in, picture name
 * asked for, then data and sprite on the menu.
 */
#include "covel/buildmenus/BuildMenusLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "covel/buildmenus/BuildMenusTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

using Testing::Building;

class BuildMenusLayoutTest : public Testing::BuildMenusFixture {
protected:
    // The base fixture is constructed first, so the canvas already exists when the layout is put
    // under it.
    BuildMenusLayoutTest() {
        Engine::GameObject* root = Engine::GameObject::CreateUI("BuildMenusLayout", canvas->transform());
        layout = root->AddComponent<BuildMenusLayout>();
    }

    // A building view with its build-menu anchor at `at` (canvas units from the centre).
    BuildItemView* View(const Data::BuildingData& data, Engine::Vec2 at) {
        // The view hangs from the canvas and not from the layout, which keeps the layout's child
        // count equal to its number of menus.
        Engine::GameObject* go = Engine::GameObject::CreateUI("Building_" + data.type, canvas->transform());
        auto* view = go->AddComponent<BuildItemView>();
        Engine::RectTransform* holder = Engine::UiFactory::CreateRect("BuildMenuHolder", go->transform());
        holder->set_anchoredPosition(at);
        view->buildMenuHolder = holder;
        view->Data = data;
        return view;
    }

    // Names come in the order of the requests, with repeats kept, so a comparison also catches an
    // extra or misplaced load.
    std::vector<std::string> AskedNames() const {
        std::vector<std::string> names;
        for (const auto& [name, bundle] : asked) {
            names.push_back(name);
        }
        return names;
    }

    BuildMenusLayout* layout = nullptr;
};

TEST_F(BuildMenusLayoutTest, AsksForTheNextLevelsPictureOrTheLastOneOfACompleteBuilding) {
    // With the default maximum of 4, house goes from 0 to 1 and farm from 2 to 3, while tower is
    // at 4 and stays there.
    const std::vector<BuildItemView*> views = {View(Building("house", 0), {-100, 0}),
                                               View(Building("farm", 2), {0, 0}),
                                               View(Building("tower", 4), {100, 0})};
    layout->SetData(views);
    EXPECT_EQ(AskedNames(),
              (std::vector<std::string>{"building_house_01", "building_farm_03", "building_tower_04"}));
    // From the current covel's pack.
    for (const auto& [name, bundle] : asked) {
        EXPECT_EQ(bundle, "") << name;
    }
    BuildMenuView* house = layout->MenuByType("house");
    ASSERT_NE(house, nullptr);
    // The sprite must be there before its name is read, so a null one ends the test here.
    ASSERT_NE(house->icon->sprite(), nullptr);
    EXPECT_EQ(house->icon->sprite()->name(), "building_house_01");
    EXPECT_EQ(house->Data.progress, 0);
    EXPECT_EQ(house->gameObject()->name(), "BuildMenu_house");
}

TEST_F(BuildMenusLayoutTest, TheViewsTwiceMakeNoSecondMenuAndMoveThemToTheAnchors) {
    BuildItemView* house = View(Building("house", 0), {-100, 40});
    BuildItemView* farm = View(Building("farm", 1), {120, -60});
    layout->SetData({house, farm});
    BuildMenuView* first = layout->MenuByType("house");

    house->Data = Building("house", 1);
    // Only the anchor moves; the menu has to pick up the new place from the second SetData.
    house->buildMenuHolder->set_position(Engine::Vec3(10, 20, 0));
    layout->SetData({house, farm});

    EXPECT_EQ(layout->menus().size(), 2u);
    // The map alone would hide a duplicate: a second house menu would replace the first entry and
    // leave the size at 2, but the layout would have 3 children.
    EXPECT_EQ(layout->transform()->childCount(), 2);
    EXPECT_EQ(layout->MenuByType("house"), first);
    EXPECT_EQ(first->Data.progress, 1);
    EXPECT_EQ(first->transform()->position(), house->buildMenuHolder->position());
    EXPECT_EQ(layout->MenuByType("farm")->transform()->position(), farm->buildMenuHolder->position());
}

TEST_F(BuildMenusLayoutTest, OneBuildingsNewDataRefillsItsMenu) {
    layout->SetData({View(Building("ship", 1), {})});
    // Progress 2 of 4 asks for picture 03. The damage flag shows up in the menu's data and its fix
    // button, not in the picture name.
    layout->SetData(Building("ship", 2, 4, true));
    BuildMenuView* ship = layout->MenuByType("ship");
    EXPECT_TRUE(ship->Data.isDamaged);
    EXPECT_EQ(ship->icon->sprite()->name(), "building_ship_03");
    EXPECT_TRUE(ship->fixButton->gameObject()->activeSelf());
}

TEST_F(BuildMenusLayoutTest, APictureThatCannotLoadIsLoggedAndTheMenuKeepsItsData) {
    layout->SetData({View(Building("statue", 1), {})});
    BuildMenuView* statue = layout->MenuByType("statue");
    auto before = statue->icon->sprite();
    // Added after the first fill, which asked for building_statue_02 and got it, so only the
    // refill to progress 2 fails.
    missing.insert("building_statue_03");

    layout->SetData(Building("statue", 2));

    EXPECT_TRUE(Logged("building_statue_03"));
    // Still 1 and not 2, because the new data is applied only together with a loaded picture.
    EXPECT_EQ(statue->Data.progress, 1);
    EXPECT_EQ(statue->icon->sprite(), before);
}

TEST_F(BuildMenusLayoutTest, ToggleAndBuildsShowAndHideTheMenus) {
    layout->SetData({View(Building("house", 0), {}), View(Building("farm", 0), {})});
    BuildMenuView* house = layout->MenuByType("house");
    BuildMenuView* farm = layout->MenuByType("farm");

    layout->Toggle(false);
    EXPECT_FALSE(layout->gameObject()->activeSelf());
    // The menus' own flags are checked besides the layout's, since Toggle switches each menu as
    // well as its parent.
    EXPECT_FALSE(house->gameObject()->activeSelf());
    EXPECT_FALSE(farm->gameObject()->activeSelf());
    layout->Toggle(true);
    EXPECT_TRUE(layout->gameObject()->activeSelf());
    EXPECT_TRUE(house->gameObject()->activeSelf());

    layout->HandleBuildStarted("house");
    EXPECT_FALSE(house->gameObject()->activeSelf());
    // A build hides the menu of its own type only; farm stays as Toggle left it.
    EXPECT_TRUE(farm->gameObject()->activeSelf());
    layout->HandleBuildComplete("house");
    EXPECT_TRUE(house->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Tovu::Covel
