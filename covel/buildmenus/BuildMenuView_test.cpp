/*
 * Feeds building data to menus made from the real template and reads the result off the objects:
 * active flags, pip sprites, cost text and names. A table covers the states from unbuilt to
 * damaged at the maximum. Further tests cover number grouping, the picture, the order of the two
 * events, and a menu that is given new data after a complete building.
 */
#include "covel/buildmenus/BuildMenuView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "covel/buildmenus/BuildMenuTemplates.h"
#include "covel/buildmenus/BuildMenusTestSupport.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/device/Culture.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {
namespace {

using Testing::Building;

class BuildMenuViewTest : public Testing::BuildMenusFixture {
protected:
    // Goes through the registry, so the menu arrives awake with its buttons wired, as it does in
    // the build screen.
    BuildMenuView* NewMenu() {
        Engine::GameObject* root =
            Engine::TemplateRegistry::Shared().Instantiate(BuildMenuPaths::BuildMenu, canvas->transform());
        return root->GetComponent<BuildMenuView>();
    }
    static std::string CostText(const BuildMenuView& menu) {
        return menu.costTxt->gameObject()->GetComponent<Engine::Text>()->text();
    }
    // "x" for a pip shown with the reached-level look, "." for a hidden one.
    static std::string Pips(const BuildMenuView& menu) {
        std::string pips;
        for (const auto& pip : menu.upgradeStatusImages) {
            // Without the pip art both sprites are null and so equal, and the active flag alone
            // decides.
            const bool lit = pip->gameObject()->activeSelf() && pip->sprite() == menu.upgradeSprite;
            pips += lit ? "x" : ".";
        }
        return pips;
    }
    // Reads the object's own flag, so a hidden parent doesn't count; the cost box is checked
    // separately for that reason.
    static bool Shown(const Engine::Component* c) { return c->gameObject()->activeSelf(); }
};

// One building state and the view expected for it. `pips` has one character per pip in level
// order, `cost` is the text even when its box is hidden, and `consistencyError` tells whether the
// mismatch message must be logged.
struct StateCase {
    const char* name;
    int progress;
    bool damaged;
    const char* pips;
    bool build;
    bool fix;
    bool done;
    bool costBox;
    const char* cost;
    bool consistencyError;
};

TEST_F(BuildMenuViewTest, PipsButtonsAndCostFollowTheBuildingsState) {
    // The "damaged" row has progress 1 but two lit pips, the second for the level that the repair
    // restores. Its cost is 600 rather than 1,250, since the cost follows the damage flag.
    // "damaged at max" looks like "max" apart from the cost text and the logged error.
    const StateCase cases[] = {
        {"progress 0", 0, false, "....", true, false, false, true, "1,250", false},
        {"middle", 2, false, "xx..", true, false, false, true, "1,250", false},
        {"max", 4, false, "xxxx", false, false, true, false, "1,250", false},
        {"damaged", 1, true, "xx..", false, true, false, true, "600", false},
        {"damaged at max", 4, true, "xxxx", false, false, true, false, "600", true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so an error from one row can't satisfy or fail the
        // check of the next.
        log.Clear();
        BuildMenuView* menu = NewMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->upgradeStatusImages.size(), 4u);
        menu->Set(Building("house", c.progress, 4, c.damaged), nullptr);

        EXPECT_EQ(Pips(*menu), c.pips);
        EXPECT_EQ(Shown(menu->buildButton.Get()), c.build);
        EXPECT_EQ(Shown(menu->fixButton.Get()), c.fix);
        EXPECT_EQ(menu->doneView->activeSelf(), c.done);
        EXPECT_EQ(menu->costTxt->transform()->parent()->gameObject()->activeSelf(), c.costBox);
        EXPECT_EQ(CostText(*menu), c.cost);
        // Both buttons must be interactable in each state, including the hidden one: Refresh
        // enables them without looking at which is shown.
        EXPECT_TRUE(menu->buildButton->interactable());
        EXPECT_TRUE(menu->fixButton->interactable());
        EXPECT_EQ(Logged(BuildMenuView::kProgressMaxWhileDamaged), c.consistencyError);
    }
}

TEST_F(BuildMenuViewTest, CostIsGroupedByTheFormattingCulture) {
    BuildMenuView* menu = NewMenu();
    menu->Set(Building("farm", 1, 4, false, 1234567), nullptr);
    EXPECT_EQ(CostText(*menu), "1,234,567");

    Engine::Culture german;
    german.name = "de-DE";
    german.groupSeparator = ".";
    german.decimalSeparator = ",";
    // Puts the German format in force for the rest of this test, with the US one given as the
    // value to go back to.
    Tovu::Testing::ScopedGlobal<const Engine::Culture&> culture(&Engine::Culture::Use, german,
                                                                Engine::Culture::EnUs());
    // The text is formatted only inside Refresh, so a change of culture shows after this call; the
    // data needn't be set again.
    menu->Refresh();
    EXPECT_EQ(CostText(*menu), "1.234.567");
}

TEST_F(BuildMenuViewTest, SetShowsThePictureInIconAndOutlineAndNamesTheControls) {
    BuildMenuView* menu = NewMenu();
    auto picture = Engine::Sprite::Placeholder("building_ship_02", Engine::Vec2(8, 8));
    menu->Set(Building("ship", 1), picture);
    EXPECT_EQ(menu->icon->sprite(), picture);
    // Icon and outline must hold the very same sprite, which fails if Set moves the pointer away
    // before the outline has its copy.
    EXPECT_EQ(menu->iconOutline->sprite(), picture);
    EXPECT_EQ(menu->gameObject()->name(), "BuildMenu_ship");
    EXPECT_EQ(menu->buildButton->gameObject()->name(), "BuildMenuBuildButton_ship");
    EXPECT_EQ(menu->fixButton->gameObject()->name(), "BuildMenuFixButton_ship");
    EXPECT_EQ(menu->Data.type, "ship");
}

TEST_F(BuildMenuViewTest, BuildButtonRaisesClickedThenTheCallbackFixButtonOnlyClicked) {
    BuildMenuView* menu = NewMenu();
    std::vector<std::string> heard;
    Engine::Subscriptions subs;
    // Both handlers write to one list, so comparing it checks the order of the events as well as
    // their number.
    subs.Add(menu->clicked, [&](const std::string& type) { heard.push_back("clicked:" + type); });
    subs.Add(menu->clickedEvent, [&] { heard.push_back("callback"); });

    // The damaged state brings up the fix button, whose press must not reach `clickedEvent`.
    menu->Set(Building("tower", 1, 4, true), nullptr);
    menu->fixButton->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked:tower"}));

    heard.clear();
    // The same menu gets undamaged data, which brings the build button back; its wiring from Awake
    // still works after the second Set.
    menu->Set(Building("tower", 1), nullptr);
    menu->BuildButton()->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked:tower", "callback"}));
}

TEST_F(BuildMenuViewTest, AMenuReusedAfterACompleteBuildingShowsItsCostAgain) {
    BuildMenuView* menu = NewMenu();
    // The complete building hides the cost box and shows the done mark; the next Set has to undo
    // both.
    menu->Set(Building("statue", 4), nullptr);
    menu->Set(Building("statue", 0, 4, false, 300), nullptr);
    EXPECT_TRUE(menu->costTxt->transform()->parent()->gameObject()->activeSelf());
    // Box and label have separate flags, so both are checked: the text needs both to be visible.
    EXPECT_TRUE(menu->costTxt->gameObject()->activeSelf());
    EXPECT_FALSE(menu->doneView->activeSelf());
    EXPECT_EQ(CostText(*menu), "300");
}

}  // namespace
}  // namespace Tovu::Covel
