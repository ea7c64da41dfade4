/*
 * Drives ScreenBehaviour through activation, enabling and destruction and compares the reports
 * that reach the dispatcher's two screen channels. The fixture puts fresh channels on the
 * registered dispatcher and turns each raised argument into a line such as "open store popup", so
 * one vector comparison checks kind, name, type and order together. The last two tests take away
 * the service locator or the channels and expect no reports, crash lines or failures.
 */
#include "core/analytics/ScreenBehaviour.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/ScreenEventArgs.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/CanvasFixture.h"

namespace Tovu::Analytics::Utils {
namespace {

using Events::ScreenEventArgs;
using Events::ScreenType;
using Services::AnalyticsDispatcher;

// A screen or popup object with a ScreenBehaviour, and every screen report the registered dispatcher raised.
class ScreenBehaviourTest : public Engine::CanvasFixture {
protected:
    ScreenBehaviourTest() {
        // Taken from the locator rather than created here, because ScreenBehaviour looks its
        // dispatcher up there and the listeners below must sit on that same object.
        dispatcher = ::Tovu::Services::ServiceLocator::GetS<AnalyticsDispatcher>();
        dispatcher->screenOpenEvent = std::make_shared<Core::Events::GameEventArg>();
        dispatcher->screenCloseEvent = std::make_shared<Core::Events::GameEventArg>();
        dispatcher->screenOpenEvent->RegisterListener([this](const std::any& arg) { Heard("open", arg); });
        dispatcher->screenCloseEvent->RegisterListener([this](const std::any& arg) { Heard("close", arg); });
    }

    ScreenBehaviour* MakeScreen(const std::string& name, ScreenType type, bool active = true) {
        // The scope lasts until the function returns, after name and type are set. The expected
        // "open build full" depends on this: an enable callback run inside AddComponent would
        // report an empty name.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* object = Engine::GameObject::CreateUI(name, canvas->transform());
        object->SetActive(active);
        auto* screen = object->AddComponent<ScreenBehaviour>();
        screen->screen = name;
        screen->screenType = type;
        return screen;
    }

    void Heard(const std::string& channel, const std::any& arg) {
        // The cast matches the exact type held, so a pointer or shared_ptr to ScreenEventArgs
        // would give null here.
        const auto* args = std::any_cast<ScreenEventArgs>(&arg);
        // On failure ASSERT_NE returns from Heard, which keeps the lines below from reading
        // through a null pointer.
        ASSERT_NE(args, nullptr) << "a screen channel carries ScreenEventArgs by value";
        reports.push_back(channel + " " + args->name +
                          (args->ScreenType == ScreenType::Popup ? " popup" : " full"));
    }

    Testing::TestLogCapture log;
    std::shared_ptr<AnalyticsDispatcher> dispatcher;
    std::vector<std::string> reports;
};

TEST_F(ScreenBehaviourTest, EnablingAndDisablingReportOpenAndClose) {
    ScreenBehaviour* build = MakeScreen("build", ScreenType::FullScreen);
    ScreenBehaviour* store = MakeScreen("store", ScreenType::Popup);
    EXPECT_EQ(reports, (std::vector<std::string>{"open build full", "open store popup"}));

    // Dropping the two opening reports lets the next comparison list just what the four calls
    // below cause. They mix disabling the component with deactivating its object, since both
    // routes must report.
    reports.clear();
    store->set_enabled(false);
    build->gameObject()->SetActive(false);
    build->gameObject()->SetActive(true);
    store->set_enabled(true);
    EXPECT_EQ(reports, (std::vector<std::string>{"close store popup", "close build full", "open build full",
                                                 "open store popup"}));

    reports.clear();
    // Destroys at once, so the closing report is already there for the next line without running a
    // frame.
    Engine::DestroyImmediate(store->gameObject());
    EXPECT_EQ(reports, (std::vector<std::string>{"close store popup"}))
        << "a destroyed popup reports closing";
    EXPECT_TRUE(log.analytics().events().empty()) << "screen reports are not analytics events themselves";
    EXPECT_TRUE(failures.empty());
}

TEST_F(ScreenBehaviourTest, AnInactiveScreenReportsOnlyWhenShown) {
    ScreenBehaviour* hidden = MakeScreen("map", ScreenType::FullScreen, false);
    EXPECT_TRUE(reports.empty());
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(reports, (std::vector<std::string>{"open map full"}));
}

TEST_F(ScreenBehaviourTest, WithoutAServiceLocatorNothingHappens) {
    // Kept so that the same locator can be put back before the fixture's members are destroyed.
    const auto locator = ::Tovu::Services::ServiceLocator::Current();
    ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    ScreenBehaviour* screen = MakeScreen("Loading", ScreenType::FullScreen);
    screen->set_enabled(false);
    ::Tovu::Services::ServiceLocator::set_Current(locator);  // TestLogCapture takes it down at the end
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(log.CrashLines().empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ScreenBehaviourTest, ADispatcherWithoutScreenChannelsDropsTheReports) {
    // The dispatcher stays registered and is still found; just its two channels are missing, which
    // is a different path from having no locator.
    dispatcher->screenOpenEvent = nullptr;
    dispatcher->screenCloseEvent = nullptr;
    ScreenBehaviour* screen = MakeScreen("slot", ScreenType::FullScreen);
    screen->set_enabled(false);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(log.CrashLines().empty());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Analytics::Utils
