/*
 * Checks which rows the side menu lists, what their badges count and what each press resolves
 * with. The fixture supplies a hand-made row list and replaces the menu's service functions with
 * fixed answers, so a test picks the sign-in, stories and album states when it opens the menu.
 * Three parameterized suites cover row filtering, badges and buttons; the remaining tests cover
 * texts, the header, the popup service, the shipped list and the wide-screen layout. Models and
 * assets are filled before opening, except where a later change is the point of the test.
 */
#include "flow/menu/SideMenuController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Screen.h"
#include "flow/menu/SideMenuCommandsConfig.h"
#include "flow/menu/SideMenuIpadFix.h"
#include "flow/menu/SideMenuPopupTemplates.h"
#include "flow/menu/SideMenuTestSupport.h"
#include "server/data/BuildingData.h"

namespace Tovu::SideMenu {
namespace {

using Collectibles::CollectiblesServiceState;
using Testing::Watch;

// Builds a row as it looks after loading: `name` is set to the title by hand because these rows
// never pass through the asset reader that would copy it. Row("Map") gets "Map_title" for both.
SideMenuCommand Row(const std::string& action, bool isDev = false) {
    SideMenuCommand command;
    command.uiAction = action;
    command.title = action + "_title";
    command.name = command.title;
    command.isDev = isDev;
    return command;
}

// The defaults describe a guest with the stories off and the album active, which lists seven of
// the fixture's rows.
struct MenuSetup {
    bool facebook = false;
    bool stories = false;
    CollectiblesServiceState album = CollectiblesServiceState::Active;
};

class SideMenuTest : public Testing::SideMenuSceneTest {
protected:
    SideMenuTest() {
        // Eight ordinary rows and two development rows. The second "Build" shares its action with
        // an ordinary row, so a filter that went by action name instead of `isDev` would be
        // caught.
        commands->items = {Row("Build"),           Row("Map"),        Row("Gifts"),       Row("Collectibles"),
                           Row("CovelReport"),     Row("CovelStory"), Row("Leaderboard"), Row("Settings"),
                           Row("DebugMenu", true), Row("Build", true)};
        assets.menuCommands = commands;
    }

    SideMenuController* OpenMenu(MenuSetup s = {}) {
        // The functions are assigned in the setup callback so that BindServices finds them set and
        // leaves them alone. They capture `s` by value, since they are called long after this
        // function has returned.
        menu = Make<SideMenuController>(SideMenuPopupPaths::SideMenu, [this, s](SideMenuController& m) {
            m.isFacebookLoggedIn = [s] { return s.facebook; };
            m.connectWithFacebook = [this] {
                ++connects;
                return Engine::Promise<bool>::Resolved(true);
            };
            m.albumState = [s] { return s.album; };
            m.covelStoriesEnabled = [s] { return s.stories; };
        });
        // `menu` and `result` are replaced at each call, so a test that opens twice looks at the
        // second menu from then on.
        result = Watch(menu->ShowPopup(std::string()));
        h.RunFor(0.5);
        return menu;
    }

    // The actions in the order the menu made its rows, so comparing with a list checks order as
    // well as presence.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& row : menu->sideMenuItems) {
            out.push_back(row->action);
        }
        return out;
    }
    // Gives the first row with this action, or null when the menu left it out; tests that depend
    // on the row check for null first or use one that is always listed.
    SideMenuItemView* RowOf(const std::string& action) const {
        for (const auto& row : menu->sideMenuItems) {
            if (row->action == action) {
                return row.Get();
            }
        }
        return nullptr;
    }

    std::shared_ptr<SideMenuCommandsConfig> commands = std::make_shared<SideMenuCommandsConfig>();
    SideMenuController* menu = nullptr;
    std::shared_ptr<Testing::Outcome<std::string>> result;
    // How often the replaced Facebook link was started.
    int connects = 0;
};

// One combination of conditions and the full list of actions expected from it, in menu order.
struct FilterCase {
    std::string name;
    bool stories;
    CollectiblesServiceState album;
    std::vector<std::string> rows;
};

class SideMenuFilterTest : public SideMenuTest, public ::testing::WithParamInterface<FilterCase> {};

// Development rows never show; the covel report and the stories take turns; the album shows only while
// Active.
TEST_P(SideMenuFilterTest, ShowsOnlyTheRowsItsConditionsAllow) {
    const FilterCase& c = GetParam();
    OpenMenu({false, c.stories, c.album});
    EXPECT_EQ(Rows(), c.rows);
    // Counts the objects under the content as well: a child left over from the template, or a row
    // made but never recorded, would pass the comparison above and fail here.
    EXPECT_EQ(menu->content->childCount(), static_cast<int>(c.rows.size()));
}

// The first two cases differ only in the stories switch and swap CovelReport for CovelStory in the
// same place. The other three give each album state that is not Active, and "Collectibles" drops
// out in all of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SideMenuFilterTest,
    ::testing::Values(
        FilterCase{"StoriesOffAlbumActive",
                   false,
                   CollectiblesServiceState::Active,
                   {"Build", "Map", "Gifts", "Collectibles", "CovelReport", "Leaderboard", "Settings"}},
        FilterCase{"StoriesOnAlbumActive",
                   true,
                   CollectiblesServiceState::Active,
                   {"Build", "Map", "Gifts", "Collectibles", "CovelStory", "Leaderboard", "Settings"}},
        FilterCase{"AlbumLocked",
                   false,
                   CollectiblesServiceState::Locked,
                   {"Build", "Map", "Gifts", "CovelReport", "Leaderboard", "Settings"}},
        FilterCase{"AlbumInvisible",
                   true,
                   CollectiblesServiceState::Invisible,
                   {"Build", "Map", "Gifts", "CovelStory", "Leaderboard", "Settings"}},
        FilterCase{"AlbumDisabled",
                   false,
                   CollectiblesServiceState::Disabled,
                   {"Build", "Map", "Gifts", "CovelReport", "Leaderboard", "Settings"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SideMenuTest, RowsShowTheMenuTextOrTheirKey) {
    auto texts = std::make_shared<Dictionary::DictionaryConfig>();
    Dictionary::DictionaryContext menuTexts;
    menuTexts.id = "Menu";
    Dictionary::DictionaryItem mapText;
    // Only this key gets a text, so the same menu shows both outcomes: the Map row finds "World
    // map" and the Gifts row falls back to its key.
    mapText.key = "Map_title";
    mapText.value = "World map";
    menuTexts.items.push_back(mapText);
    texts->items.push_back(menuTexts);
    assets.texts = texts;
    OpenMenu();
    const SideMenuItemView* map = RowOf("Map");
    ASSERT_NE(map, nullptr);
    // The size is asserted before the labels are visited, since a loop over an empty list would
    // check nothing.
    ASSERT_EQ(map->title.size(), 2u);
    for (const auto& label : map->title) {
        EXPECT_EQ(label->text(), "World map");
    }
    EXPECT_EQ(RowOf("Gifts")->title[1]->text(), "Gifts_title");
    EXPECT_EQ(RowOf("Gifts")->Data().name, "Gifts_title");
}

// One state of the player's models and the badge expected on one row. The inputs are independent,
// so a case can fill sources that its row must ignore.
struct BadgeCase {
    std::string name;
    std::string action;
    int gifts;         // gold and spins gifts waiting, split between the two
    int affordable;    // buildings the gold pays for, not at their last level
    bool incomeReady;  // the daily income can be collected
    int expected;
};

class SideMenuBadgeTest : public SideMenuTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(SideMenuBadgeTest, CountsWhatWaitsForTheRow) {
    const BadgeCase& c = GetParam();
    Social::UserGiftsData data;
    // Even numbers go to gold and odd ones to spins: 7 gifts make 4 gold and 3 spins. Each sender
    // has its own key, because a repeated key would overwrite an entry and lower the count.
    for (int i = 0; i < c.gifts; ++i) {
        (i % 2 == 0 ? data.received.gold : data.received.spins)["friend" + std::to_string(i)] = {};
    }
    gifts->value = data;
    user->gold->value = 1000;
    // Makes one building more than should count. For 3 affordable ones there are four: three at
    // progress 1 of 5 and one at 5 of 5. Each upgrade costs 100 against 1000 gold, so it is the
    // last level, not the price, that rules out the extra one.
    for (int i = 0; i < c.affordable + 1; ++i) {
        Data::BuildingData building;
        building.maxProgress = 5;
        building.progress = i < c.affordable ? 1 : 5;  // the last one is at its last level
        building.upgradeCost = 100;
        user->covelConfig->value.buildingsState.push_back(building);
    }
    Covel::DailyIncome income;
    // Dates far in the past and far in the future, so the outcome does not hinge on the clock of
    // the machine running the test.
    income.nextCollectTime = c.incomeReady ? "2000-01-01T00:00:00Z" : "2999-01-01T00:00:00Z";
    user->dailyIncome->value = income;

    OpenMenu();
    SideMenuItemView* row = RowOf(c.action);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(menu->GetBadgeCount(row->Data()), c.expected);
    // At 0 the badge object must be switched off, and its text is then not checked because nobody
    // sees it.
    EXPECT_EQ(row->badge->activeSelf(), c.expected != 0);
    if (c.expected != 0) {
        EXPECT_EQ(row->badgeText->text(), std::to_string(c.expected));
    }
}

// The last case fills every source and asks for a row that has no badge rule, so a count leaking
// from another row would show as something other than 0.
INSTANTIATE_TEST_SUITE_P(Cases, SideMenuBadgeTest,
                         ::testing::Values(BadgeCase{"BuildCountsAffordableUpgrades", "Build", 0, 3, false,
                                                     3},
                                           BadgeCase{"BuildWithNoneAffordableHides", "Build", 0, 0, false, 0},
                                           BadgeCase{"MapShowsOneWhenIncomeIsReady", "Map", 0, 0, true, 1},
                                           BadgeCase{"MapHidesWhileIncomeRuns", "Map", 0, 0, false, 0},
                                           BadgeCase{"GiftsCountsGoldAndSpins", "Gifts", 7, 0, false, 7},
                                           BadgeCase{"GiftsWithNoneHides", "Gifts", 0, 0, false, 0},
                                           BadgeCase{"OtherRowsShowNone", "Leaderboard", 7, 3, true, 0}),
                         [](const auto& info) { return info.param.name; });

// The gifts arrive while the menu is open, and nothing changes on the row until the object is
// switched off and on: that runs OnEnable, which counts again without making new rows. Two gold
// gifts then show as "2".
TEST_F(SideMenuTest, BadgesAreCountedAgainEachTimeTheMenuIsEnabled) {
    OpenMenu();
    SideMenuItemView* giftsRow = RowOf("Gifts");
    EXPECT_FALSE(giftsRow->badge->activeSelf());
    Social::UserGiftsData data;
    data.received.gold["a"] = {};
    data.received.gold["b"] = {};
    gifts->value = data;
    menu->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);
    EXPECT_TRUE(giftsRow->badge->activeSelf());
    EXPECT_EQ(giftsRow->badgeText->text(), "2");
}

TEST_F(SideMenuTest, ARowWithoutABadgeIgnoresItsCount) {
    OpenMenu();
    SideMenuItemView* row = RowOf("Gifts");
    // Stands for a row template without a badge; the call with 7 must get past the missing object
    // and leave the row active.
    row->badge = nullptr;
    row->SetBadge(7);
    EXPECT_TRUE(row->gameObject()->activeInHierarchy());
}

TEST_F(SideMenuTest, ClickingARowResolvesWithItsActionAndHidesTheMenu) {
    OpenMenu();
    Click(RowOf("Leaderboard"));
    EXPECT_TRUE(result->resolved);
    EXPECT_EQ(result->value, "Leaderboard");
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}

// `facebook` is the sign-in state the menu opens with, and `connects` the number of link starts
// expected after the click.
struct ButtonCase {
    std::string name;
    std::string button;
    bool facebook;
    std::string expected;
    int connects;
};

class SideMenuButtonTest : public SideMenuTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SideMenuButtonTest, ResolvesWithTheButtonsAnswer) {
    const ButtonCase& c = GetParam();
    OpenMenu({c.facebook, false, CollectiblesServiceState::Active});
    Click(Find<Engine::Button>(menu, c.button));
    EXPECT_TRUE(result->resolved);
    EXPECT_EQ(result->value, c.expected);
    // Checked for every button, so one that started the Facebook link by mistake would fail even
    // with the right answer.
    EXPECT_EQ(connects, c.connects);
}

// The edit-profile button appears twice because its answer depends on the sign-in: "EditProfile"
// for a guest, "Close" with Facebook. The connect button also answers "Close", so only its count
// of 1 tells it from the close button.
INSTANTIATE_TEST_SUITE_P(Cases, SideMenuButtonTest,
                         ::testing::Values(ButtonCase{"Close", "SideMenuCloseButton", false, "Close", 0},
                                           ButtonCase{"Store", "SideMenuStoreButton", false, "Store", 0},
                                           ButtonCase{"EditProfileForAGuest", "SideMenuEditProfileButton",
                                                      false, "EditProfile", 0},
                                           ButtonCase{"EditProfileWithFacebook", "SideMenuEditProfileButton",
                                                      true, "Close", 0},
                                           ButtonCase{"ConnectStartsTheLinkAndCloses",
                                                      "SideMenuConnectFacebookButton", false, "Close", 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SideMenuTest, TheEditProfileCaptionShowsOnlyForPlayersWithoutFacebook) {
    OpenMenu({false, false, CollectiblesServiceState::Active});
    EXPECT_TRUE(menu->editProfileText->activeSelf());
    // A second menu is needed because the sign-in answer is fixed when a menu is opened.
    OpenMenu({true, false, CollectiblesServiceState::Active});
    EXPECT_FALSE(menu->editProfileText->activeSelf());
}

TEST_F(SideMenuTest, TheHeaderShowsThePlayersName) {
    user->displayName->value = "Mira";
    OpenMenu();
    EXPECT_EQ(Find<Engine::Text>(menu, "PlayerName")->text(), "Mira");
}

TEST_F(SideMenuTest, TheBackKeyLeavesTheMenuOpen) {
    OpenMenu();
    // This is the popup's close request, not the menu's own OnCloseButtonClicked, which would
    // resolve "Close".
    menu->CloseButtonClicked();
    EXPECT_FALSE(result->resolved);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
}

// The flow manager's way in: through the popup service under a given parent, without data.
TEST_F(SideMenuTest, OpensThroughThePopupServiceAndLeavesItsStackWhenResolved) {
    // The service makes the popup here instead of the fixture's Make, so the templates are
    // registered explicitly beforehand.
    RegisterTemplates();
    Engine::GameObject* dialogRoot = Engine::GameObject::CreateUI("DialogRoot", canvas->transform());
    auto seen = Watch(service->CreateAndShowPopup<SideMenuController, std::string, std::string>(
        service->ResourcePathOf(UI::PopupType::Of<SideMenuController>()), dialogRoot->transform(),
        std::string()));
    h.RunFor(0.5);
    ASSERT_FALSE(seen->rejected);
    ASSERT_TRUE(service->HasOpenPopups());
    // The service hands back only the promise, so the menu itself is taken from the top of the
    // open popups; the cast gives null if another kind of popup is there.
    auto* opened = dynamic_cast<SideMenuController*>(service->popups().back().Get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->transform()->parent(), dialogRoot->transform());
    opened->OnCloseButtonClicked();
    // Gives the resolved promise a frame to reach the watcher and the service before both are
    // checked.
    h.Tick();
    EXPECT_TRUE(seen->resolved);
    EXPECT_EQ(seen->value, "Close");
    EXPECT_FALSE(service->HasOpenPopups());
}

TEST_F(SideMenuTest, TheShippedRowsLoadWithTheirTitlesAsNames) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const auto shipped = SideMenuCommandsConfig::Load();
    ASSERT_NE(shipped, nullptr);
    // Without this an empty list would pass the loop below unseen.
    ASSERT_GT(shipped->Count(), 0);
    for (const SideMenuCommand& command : shipped->items) {
        EXPECT_EQ(command.name, command.title) << command.uiAction;
    }
    // The list is searched by Id(), which for a row is its action, and gives null when no row
    // matches.
    const SideMenuCommand* debug = (*shipped)["DebugMenu"];
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isDev);
    EXPECT_NE((*shipped)["Settings"], nullptr);
}

// Runs one narrow and one wide screen, both 960 high. At 540 the anchors span the parent's full
// height, so a size delta of 0 means exactly as tall as the parent. At 768 both anchors sit in the
// top right corner, where the size delta is the height itself, kWideHeight.
TEST_F(SideMenuTest, OnAWideScreenThePanelIsPinnedToTheCorner) {
    struct Case {
        int width;
        Engine::Vec2 anchorMin;
        float height;
    };
    for (const Case& c :
         {Case{540, Engine::Vec2(1, 0), 0}, Case{768, Engine::Vec2(1, 1), SideMenuIpadFix::kWideHeight}}) {
        // Set before the menu is opened, so the panel is laid out for this width from the start.
        Engine::Screen::SetSize(c.width, 960);
        OpenMenu();
        Engine::RectTransform* panel =
            Find<SideMenuIpadFix>(menu, "SideMenuPanel")->gameObject()->rectTransform();
        EXPECT_EQ(panel->anchorMin(), c.anchorMin) << c.width;
        EXPECT_EQ(panel->anchorMax(), Engine::Vec2(1, 1)) << c.width;
        EXPECT_EQ(panel->sizeDelta().y, c.height) << c.width;
    }
}

}  // namespace
}  // namespace Tovu::SideMenu
