/*
 * Drives the settings popup through its toggles and buttons in a menu scene and checks what it
 * shows, what it stores and what it opens. A shared fixture makes the popup, shows it and watches
 * the show's promise, so a test can ask whether the popup has closed. The switch test runs one
 * body over a table of toggles and preferences, and the link test walks a table of buttons and
 * addresses. Replacement settings or links go into the fixture's `assets` before the popup is
 * opened.
 */
#include "flow/menu/SettingsPopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/device/Application.h"
#include "flow/menu/SideMenuPopupTemplates.h"
#include "flow/menu/SideMenuTestSupport.h"

namespace Tovu::SideMenu {
namespace {

using Testing::Watch;

class SettingsPopupTest : public Testing::SideMenuSceneTest {
protected:
    // Overwrites both `popup` and `closed`, so after a second call they describe the second show
    // only; the tick gives the popup a frame before a test touches it.
    SettingsPopup* Open() {
        popup = Make<SettingsPopup>(SideMenuPopupPaths::SettingsPopup);
        closed = Watch(popup->ShowPopup());
        h.Tick();
        return popup;
    }

    SettingsPopup* popup = nullptr;
    std::shared_ptr<Testing::Outcome<void>> closed;
};

TEST_F(SettingsPopupTest, ShowsTheVersionAndThePlayersId) {
    Engine::Application::set_version("3.2.1");
    Open();
    EXPECT_EQ(popup->infoText->text(), "3.2.1 - uid-4711");
}

TEST_F(SettingsPopupTest, ClosesWithItsCloseButtonAndTheBackKeyPath) {
    Open();
    Click(Find<Engine::Button>(popup, "CloseButton"));
    EXPECT_TRUE(closed->resolved);
    // Opening again replaces `closed`, so the last check cannot pass on the outcome of the first
    // close.
    Open();
    popup->CloseButtonClicked();
    EXPECT_TRUE(closed->resolved);
}

// `stored` takes the config as an argument, so one case can look at the live settings and at
// copies loaded later.
struct SwitchCase {
    std::string name;
    std::string toggle;
    std::function<std::shared_ptr<Core::BoolVar>(User::UserPrefsConfig&)> stored;
};

class SettingsSwitchTest : public SettingsPopupTest, public ::testing::WithParamInterface<SwitchCase> {};

// A flip is stored at once; the next start (a new load of the stored settings) finds it, and the popup opened
// then shows it.
TEST_P(SettingsSwitchTest, AFlipIsStoredAndComesBackOnTheNextStart) {
    const SwitchCase& c = GetParam();
    Open();
    auto* toggle = Find<Engine::Toggle>(popup, c.toggle);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    // Starts as the opposite of the expected value: if Updated never fires, the check after the
    // click fails.
    bool heard = true;
    c.stored(*prefs)->Updated.Add([&](bool on) { heard = on; });

    Click(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(c.stored(*prefs)->value);
    EXPECT_FALSE(heard);

    // Nothing is copied from `prefs` into this object, so it can know of the flip only through
    // what Load() reads back.
    auto restarted = std::make_shared<User::UserPrefsConfig>();
    restarted->Load();
    EXPECT_FALSE(c.stored(*restarted)->value);
    assets.userPrefs = restarted;
    Open();
    EXPECT_FALSE(Find<Engine::Toggle>(popup, c.toggle)->isOn());

    // Flipping back through the second popup, then loading a third config, shows that "on" is
    // stored as well as "off".
    Click(Find<Engine::Toggle>(popup, c.toggle));
    User::UserPrefsConfig again;
    again.Load();
    EXPECT_TRUE(c.stored(again)->value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSwitchTest,
    ::testing::Values(
        SwitchCase{"Sound", "SettingsSoundToggle", [](User::UserPrefsConfig& p) { return p.sfxOn; }},
        SwitchCase{"Music", "SettingsMusicToggle", [](User::UserPrefsConfig& p) { return p.musicOn; }},
        SwitchCase{"Notifications", "SettingsNotificationsToggle",
                   [](User::UserPrefsConfig& p) { return p.notificationsOn; }},
        SwitchCase{"AttackNotifications", "SettingsAttackNotificationsToggle",
                   [](User::UserPrefsConfig& p) { return p.lootAndAttackNotificationsOn; }}),
    [](const auto& info) { return info.param.name; });

// Ties a button's object name to the address it should open.
struct LinkCase {
    std::string button;
    std::function<std::shared_ptr<Core::StringVar>(Services::API::WebLinks&)> address;
};

TEST_F(SettingsPopupTest, EachLinkButtonOpensItsShippedAddress) {
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const auto shipped = Services::API::WebLinks::Load();
    ASSERT_NE(shipped, nullptr);
    assets.webLinks = shipped;
    const LinkCase cases[] = {
        {"SettingsFacebookButton", [](auto& l) { return l.facebook; }},
        {"SettingsInstagramButton", [](auto& l) { return l.instagram; }},
        {"SettingsTwitterButton", [](auto& l) { return l.twitter; }},
        {"SettingsTermsButton", [](auto& l) { return l.terms; }},
        {"SettingsPrivacyButton", [](auto& l) { return l.privacyPolicy; }},
        {"SettingsSupportButton", [](auto& l) { return l.support; }},
    };
    Open();
    // Counted after opening, then raised by one per case: starting from 0, the six clicks must
    // give 1 to 6, so a button that opens nothing or opens twice fails under its own name.
    int opened = Engine::Application::openedUrlCount();
    for (const LinkCase& c : cases) {
        const std::string address = c.address(*shipped)->value;
        // A search with rfind from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(address.rfind("https://", 0), 0u) << c.button;
        Click(Find<Engine::Button>(popup, c.button));
        EXPECT_EQ(Engine::Application::openedUrlCount(), ++opened) << c.button;
        EXPECT_EQ(Engine::Application::lastOpenedUrl(), address) << c.button;
    }
    EXPECT_FALSE(closed->resolved);
}

TEST_F(SettingsPopupTest, ALinkWithoutAnAddressOpensNothing) {
    Open();
    // Compared with a count taken just before the click, so links opened earlier do not matter.
    const int opened = Engine::Application::openedUrlCount();
    Click(Find<Engine::Button>(popup, "SettingsSupportButton"));
    EXPECT_EQ(Engine::Application::openedUrlCount(), opened);
}

}  // namespace
}  // namespace Tovu::SideMenu
