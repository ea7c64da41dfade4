/*
 * Drives the component through real taps, direct presses and plain calls, then reads the captured
 * analytics events and crash lines to see what was sent.
 */
#include "core/analytics/AnalyticsButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analytics/AnalyticEvent.h"
#include "core/testing/TestLogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Analytics::Utils {
namespace {

class AnalyticsButtonTest : public Engine::CanvasFixture {
protected:
    // Builds the button and its component inside one build scope, which ends on return. The button
    // is also kept in the fixture so that tests can press it.
    AnalyticsButton* MakeButton(const std::string& eventName) {
        Engine::SceneManager::BuildScope build;
        button = Engine::UiFactory::CreateButton("Invite", canvas->transform(), Engine::Vec2(100, 50));
        auto* analytics = button->gameObject()->AddComponent<AnalyticsButton>();
        analytics->EventName = eventName;
        return analytics;
    }

    Testing::TestLogCapture log;
    Engine::Button* button = nullptr;
};

TEST_F(AnalyticsButtonTest, EveryClickSendsAnEventOfItsNameWithNoData) {
    MakeButton("invite_pressed");
    // The tap goes through the canvas at the button's centre, while Press triggers the button
    // directly. Both must send, which makes two events.
    Tap(button->gameObject()->rectTransform()->WorldRect().center());
    button->Press();
    ASSERT_EQ(log.analytics().events().size(), 2u);
    for (const Events::AnalyticEvent& event : log.analytics().events()) {
        EXPECT_EQ(event.Name(), "invite_pressed");
        EXPECT_TRUE(event.EventData().empty());
    }
    EXPECT_TRUE(log.CrashLines().empty());
}

TEST_F(AnalyticsButtonTest, SetEventNameChangesWhatTheNextClickSends) {
    AnalyticsButton* analytics = MakeButton("");
    // The component was built with an empty name, so the name must be read at the time of sending
    // and not when it subscribes.
    analytics->SetEventName("settings_pressed");
    button->Press();
    analytics->SendEvent();
    EXPECT_EQ(log.analytics().Names(), (std::vector<std::string>{"settings_pressed", "settings_pressed"}));
}

TEST_F(AnalyticsButtonTest, WithoutANameEachClickLogsAndSendsNothing) {
    MakeButton("");
    button->Press();
    button->Press();
    EXPECT_TRUE(log.analytics().events().empty());
    // One line for each press, so the error is not limited to the first click.
    EXPECT_EQ(log.CountCrashLinesContaining("No event name in Analytic button"), 2);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AnalyticsButtonTest, AnObjectWithoutAButtonStillSendsOnRequest) {
    AnalyticsButton* analytics = nullptr;
    {
        // The inner block closes the build scope before the component is used.
        Engine::SceneManager::BuildScope build;
        analytics =
            Engine::GameObject::CreateUI("Plain", canvas->transform())->AddComponent<AnalyticsButton>();
    }
    EXPECT_EQ(analytics->GetComponent<Engine::Button>(), nullptr) << "no button is added";
    analytics->SetEventName("avatar_chosen");
    analytics->SendEvent();
    EXPECT_EQ(log.analytics().Names(), (std::vector<std::string>{"avatar_chosen"}));
}

}  // namespace
}  // namespace Tovu::Analytics::Utils
