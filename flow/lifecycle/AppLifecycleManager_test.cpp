/*
 * Drives the lifecycle component through a simulated engine and clock and checks which channels it
 * raises, in what order, and which requests follow. The fixture's listeners write into shared
 * vectors, so one comparison covers both the order and the absence of events. Most of the tests
 * first let the engine deliver the start-up resume, because until then the next resume would be
 * swallowed. Server replies are given by hand, which lets a test look at the state while a refresh
 * is still pending.
 */
#include "flow/lifecycle/AppLifecycleManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/events/ErrorEventArgs.h"
#include "core/popups/ErrorPopupController.h"
#include "engine/time/Time.h"
#include "flow/lifecycle/ErrorHandlingManager.h"
#include "flow/lifecycle/LifecycleTesting.h"
#include "services/ftue/FtueManager.h"

namespace Tovu::App {
namespace {

using Error::ErrorEventArgs;

// Wires one component to channels that record what they hear. By default the tutorial is complete,
// so a short absence leads to a refresh unless a test changes that.
class AppLifecycleManagerTest : public Lifecycle::Testing::LifecycleTest {
protected:
    AppLifecycleManagerTest() {
        // The four plain channels append to the same vector, so "restart" before "resumed" is
        // checked as an order and not just as two separate counts.
        restart->RegisterListener([this] { events.push_back("restart"); });
        paused->RegisterListener([this] { events.push_back("paused"); });
        resumed->RegisterListener([this] { events.push_back("resumed"); });
        quit->RegisterListener([this] { events.push_back("quit"); });
        errors->RegisterListener([this](const std::any& a) {
            const auto* args = std::any_cast<ErrorEventArgs>(&a);
            // A payload of another type fails the test here and leaves the listener before args is
            // used.
            ASSERT_NE(args, nullptr);
            errorHints.push_back(args->errorHandle);
            errorTexts.push_back(Engine::DescribeException(args->exception));
        });
        Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Complete);
    }

    AppLifecycleManager* Make() {
        // The scope stays open until the function returns, so the channels and the client are
        // assigned while the object is still being built.
        Engine::SceneManager::BuildScope build;
        auto* m = Engine::GameObject::Create("Lifecycle", h.scene())->AddComponent<AppLifecycleManager>();
        m->ErrorEvent = errors;
        m->restartApp = restart;
        m->applicationPausedEvent = paused;
        m->applicationResumedEvent = resumed;
        m->applicationQuitEvent = quit;
        m->apiService = api;
        return m;
    }
    // Started: the engine's resume that comes with the start has been delivered (and discarded).
    AppLifecycleManager* MakeStarted() {
        // Without this tick discardFirstCall would still be true, and the resume in Away would be
        // dropped.
        AppLifecycleManager* m = Make();
        h.Tick();
        return m;
    }
    // The application goes to the background for `seconds` of real time and comes back.
    void Away(double seconds) {
        // The clock moves between the two notifications, so the component measures exactly
        // `seconds`.
        h.engine().Pause(true);
        h.clock.Advance(seconds);
        h.engine().Pause(false);
    }

    std::shared_ptr<Core::Events::GameEventArg> errors = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEvent> restart = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> paused = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> resumed = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> quit = std::make_shared<Core::Events::GameEvent>();
    std::vector<std::string> events;
    std::vector<ErrorEventArgs::ErrorHandle> errorHints;
    std::vector<std::string> errorTexts;
};

TEST_F(AppLifecycleManagerTest, TheResumeThatComesWithTheStartIsDiscarded) {
    AppLifecycleManager* m = MakeStarted();
    EXPECT_FALSE(m->discardFirstCall);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Requests().empty());
}

// A first call that is a pause leaves the discard for the next resume.
TEST_F(AppLifecycleManagerTest, AFirstPauseLeavesTheDiscardForTheNextResume) {
    // Made without a tick, so the start-up resume has not arrived and the direct calls below are
    // the first that the component sees.
    AppLifecycleManager* m = Make();
    m->OnApplicationPause(true);
    EXPECT_EQ(events, std::vector<std::string>{"paused"});
    EXPECT_TRUE(m->discardFirstCall);
    m->OnApplicationPause(false);
    EXPECT_FALSE(m->discardFirstCall);
    // The list still holds the one pause: the discarded resume returned before it could raise
    // anything.
    EXPECT_EQ(events, std::vector<std::string>{"paused"});
}

TEST_F(AppLifecycleManagerTest, TheSessionThresholdComesFromRemoteConfigurationWith1200BelowOne) {
    AppLifecycleManager* m = Make();
    // 0 and -5 fall below 1 and give the default; 1 is the smallest value taken as it stands.
    const std::vector<std::pair<long long, std::int64_t>> cases = {
        {0, 1200}, {-5, 1200}, {1, 1}, {60, 60}, {86400, 86400}};
    for (const auto& [configured, expected] : cases) {
        // The threshold is read again on each call, so one component serves all the cases.
        config->values[AppLifecycleManager::RestartSessionTimeConfigKey] = std::to_string(configured);
        EXPECT_EQ(m->GetSessionTimeThreshold(), expected) << configured;
    }
}

// "restart_session_time_sec" 60: a pause of at least 60 real seconds restarts; a shorter one refreshes.
// The time scale plays no part.
TEST_F(AppLifecycleManagerTest, ALongAbsenceInRealTimeRestartsAndAShortOneRefreshesThePlayer) {
    config->values[AppLifecycleManager::RestartSessionTimeConfigKey] = "60";
    // A scale of zero would hold scaled time still; the absences below count because they are
    // taken from the real clock.
    Engine::Time::set_timeScale(0.f);
    MakeStarted();
    // 59.5 is short of 60 by far more than the rounding allowance, so this resume refreshes.
    Away(59.5);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
    // The capital R marks the request of this component; the error handling's own refresh goes to
    // "/user/refresh".
    EXPECT_EQ(Requests(), std::vector<std::string>{"/user/Refresh"});
    // The reply has not been given yet, so the indicator is started and not stopped.
    EXPECT_EQ(progress->calls, std::vector<std::string>{"start Refresh"});
    Reply("/user/Refresh", 200);
    EXPECT_EQ(progress->calls, (std::vector<std::string>{"start Refresh", "stop Refresh"}));
    EXPECT_TRUE(errorHints.empty());

    events.clear();
    Away(60);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "restart", "resumed"}));
    // The count is still the one from the first absence: a resume that restarts does not fetch the
    // player too.
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(AppLifecycleManagerTest, WithTheDefaultThresholdTwentyMinutesAwayRestarts) {
    MakeStarted();
    // No configuration value is set, so 1200 applies: 1199 stays below it, and the 1200 further
    // down meets it exactly.
    Away(1199);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
    events.clear();
    Away(1200);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "restart", "resumed"}));
}

TEST_F(AppLifecycleManagerTest, BeforeTheTutorialIsCompleteAResumeNeitherRestartsNorRefreshes) {
    Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Started);
    MakeStarted();
    // 30 seconds is below the default threshold, which leaves the tutorial state to decide about
    // the refresh.
    Away(30);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(progress->calls.empty());
}

TEST_F(AppLifecycleManagerTest, WithNobodySignedInAResumeDoesNotRefresh) {
    SignOut();
    MakeStarted();
    // The tutorial is complete here, so the missing sign-in alone holds the request back.
    Away(30);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AppLifecycleManagerTest, AFailedRefreshIsReportedOnTheErrorChannelWithHintNone) {
    MakeStarted();
    Away(30);
    // A 500 reply rejects the fetch, which sends the failure to the channel instead of leaving it
    // unhandled.
    Reply("/user/Refresh", 500);
    ASSERT_EQ(errorHints, std::vector<ErrorEventArgs::ErrorHandle>{ErrorEventArgs::ErrorHandle::None});
    EXPECT_NE(errorTexts.front().find("ApiException"), std::string::npos);
    // The indicator is stopped after a failure just as after a success.
    EXPECT_EQ(progress->calls, (std::vector<std::string>{"start Refresh", "stop Refresh"}));
}

// The whole path: the failed refresh on resume reaches the error popup; closing it refreshes again.
TEST_F(AppLifecycleManagerTest, AFailedRefreshOnResumeShowsTheErrorPopupAndItsCloseRefreshes) {
    Managers::ErrorHandlingManager* handling = nullptr;
    {
        // The inner scope ends the build before the handler is registered and the first tick runs.
        Engine::SceneManager::BuildScope build;
        handling = Engine::GameObject::Create("ErrorHandling", h.scene())
                       ->AddComponent<Managers::ErrorHandlingManager>();
    }
    // The real handler joins the recording listener on the same channel, so the failure travels
    // from the resume to the popup with no step replaced.
    errors->RegisterListener(handling, &Managers::ErrorHandlingManager::HandleErrorEvent);
    MakeStarted();
    Away(30);
    Reply("/user/Refresh", 500);
    // The popup is looked for after a tick, which gives it the chance to open.
    h.Tick();
    ASSERT_NE(Top<UI::ErrorPopupController>(), nullptr);
    CloseTop();
    // The first request is the fetch on resume and the second the follow-up of the closed popup;
    // they differ in the case of one letter.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/user/Refresh", "/user/refresh"}));
}

TEST_F(AppLifecycleManagerTest, QuittingRaisesTheQuitChannel) {
    MakeStarted();
    // OnApplicationQuit is protected in the component, so the test goes through the engine.
    h.engine().Quit();
    EXPECT_EQ(events, std::vector<std::string>{"quit"});
}

TEST_F(AppLifecycleManagerTest, ThePauseTimeIsTheRealTimeOfTheLastPause) {
    AppLifecycleManager* m = MakeStarted();
    // Moves the clock away from the start, so that a pauseTime left at its initial 0 would fail
    // the comparison.
    h.clock.Advance(42);
    h.engine().Pause(true);
    EXPECT_DOUBLE_EQ(m->pauseTime, Engine::Time::realtimeSinceStartup());
    bool logged = false;
    for (const auto& line : capture->Console(Engine::LogType::Info)) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        logged = logged || line.rfind("LifecycleManager: pauseTime = ", 0) == 0;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace Tovu::App
