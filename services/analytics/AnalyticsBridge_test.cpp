/*
 * Runs the bridge in an engine scene with two scripted back ends that write their calls into one
 * shared list. The tests compare that list as a whole, so a missing, extra or misplaced call fails
 * them. Events enter through the dispatcher's channel; logins and screens are passed straight to
 * the bridge's handlers. The first tick starts the bridge, and tests not concerned with start-up
 * then clear the list to drop the init lines.
 */
#include "services/analytics/AnalyticsBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "services/analytics/AnalyticsServiceTestSupport.h"

namespace Tovu::Analytics::Services {
namespace {

using Events::AnalyticEvent;
using Events::ScreenEventArgs;
using Events::ScreenType;

// A back end that writes down every call as "<name> <operation> <argument>", into a log the test shares
// between back ends so their order shows; it may add a key to every event, or throw on one event name.
class ScriptedBackEnd : public AnalyticsService {
public:
    // The log is held by reference, so the list must outlive the back end.
    ScriptedBackEnd(std::string name, std::vector<std::string>& log)
        : AnalyticsService(name), name_(name), log_(log) {}

    Engine::Promise<> Init() override {
        log_.push_back(name_ + " init");
        return Engine::Promise<>::Resolved();
    }
    void Dispose() override { log_.push_back(name_ + " dispose"); }
    void SetUser(const User::UserModel& userModel) override {
        log_.push_back(name_ + " user " + userModel.userStateConfig->value.uid);
    }
    void SetScreen(const std::string& screenName) override {
        log_.push_back(name_ + " screen " + screenName);
    }
    void LogEvent(AnalyticEvent& event) override {
        // Throws before anything is written, so a failed call leaves no line in the log.
        if (event.Name() == throwOn) {
            throw std::runtime_error("the back end is down");
        }
        std::string keys;
        for (const auto& [key, value] : event.EventData()) {
            keys += " " + key + "=" + value;
        }
        // Written before the back end adds its own key, so a line shows only what was on the event
        // when it arrived. With addKey set on the first, the first logs "is_auto=false" and the
        // second "is_auto=false seen_by_first=yes".
        log_.push_back(name_ + " event " + event.Name() + keys);
        if (!addKey.empty()) {
            event.AddData(addKey, "yes");
        }
    }

    std::string throwOn;
    std::string addKey;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class AnalyticsBridgeTest : public ::testing::Test {
protected:
    AnalyticsBridgeTest() {
        h.scene();
        dispatcher = ::Tovu::Services::ServiceLocator::GetS<AnalyticsDispatcher>();
        first = std::make_shared<ScriptedBackEnd>("first", calls);
        second = std::make_shared<ScriptedBackEnd>("second", calls);
        Engine::SceneManager::BuildScope build;
        bridge = Engine::GameObject::Create("AnalyticsBridge")->AddComponent<AnalyticsBridge>();
        // The list and the channel must be in place before the first tick, because Start reads
        // both.
        bridge->analyticsService = {first, second};
        // The same channel the dispatcher sends on, so Send reaches the bridge without naming it.
        bridge->analyticEvent = dispatcher->analyticEvent;
        bridge->userModel = Testing::MakePlayer();
    }

    void Send(const std::string& name, std::vector<AnalyticEvent::Entry> data = {}) {
        auto event = std::make_shared<AnalyticEvent>(name);
        event->AddData(data);
        dispatcher->SendAnalyticEvent(event);
    }

    ::Tovu::Testing::TestLogCapture log;
    std::vector<std::string> calls;  // before the harness: the scene's end disposes the back ends into it
    Engine::EngineHarness h;
    std::shared_ptr<AnalyticsDispatcher> dispatcher;
    std::shared_ptr<ScriptedBackEnd> first;
    std::shared_ptr<ScriptedBackEnd> second;
    // Not owned: the component belongs to its game object, and the pointer dangles once that
    // object is destroyed.
    AnalyticsBridge* bridge = nullptr;
};

TEST_F(AnalyticsBridgeTest, StartsTheBackEndsAndHandsEveryEventToEachInOrder) {
    // The bridge has not subscribed yet, so this event reaches no back end, and it is not held
    // back for later either: the expected list has no trace of it.
    Send("lost_before_start");
    h.Tick();
    first->addKey = "seen_by_first";
    Send("spin_pressed", {{"is_auto", "false"}});

    EXPECT_EQ(calls,
              (std::vector<std::string>{"first init", "second init", "first event spin_pressed is_auto=false",
                                        "second event spin_pressed is_auto=false seen_by_first=yes"}));
}

TEST_F(AnalyticsBridgeTest, AFailingBackEndStopsThatEventOnlyAndIsLogged) {
    h.Tick();
    calls.clear();
    first->throwOn = "login";
    // The first back end throws, so the second never gets this event. The next event goes to both
    // again, as the bridge keeps no record of a failure.
    Send("login");
    Send("spin_pressed");

    EXPECT_EQ(calls, (std::vector<std::string>{"first event spin_pressed", "second event spin_pressed"}));
    EXPECT_EQ(log.CountCrashLinesContaining("Failed sending analytic event name=login"), 1);
}

TEST_F(AnalyticsBridgeTest, ALoginSetsTheUserThenSendsSignupForANewPlayerAndLoginAlways) {
    h.Tick();
    calls.clear();
    // The new player gives six lines: user, signup and login, each for two back ends. The
    // returning one gives four, without signup. The user lines come first both times, so the
    // events are logged for a known player.
    bridge->HandleLoginEvent(true);
    bridge->HandleLoginEvent(false);

    EXPECT_EQ(calls, (std::vector<std::string>{"first user u-42", "second user u-42", "first event signup",
                                               "second event signup", "first event login",
                                               "second event login", "first user u-42", "second user u-42",
                                               "first event login", "second event login"}));
}

TEST_F(AnalyticsBridgeTest, APopupClosedReturnsToTheLastFullScreenAndAFullScreenClosedChangesNothing) {
    h.Tick();
    calls.clear();
    // One back end keeps the list short. Replacing it after the start works because the bridge
    // reads the list at each call; this back end was already initialised by the tick.
    bridge->analyticsService = {first};
    // Four notices make three screen changes: "build", "settings", then "build" again when the
    // popup closes. Each change gives a screen line followed by its event line.
    bridge->HandleScreenOpenEvent(ScreenEventArgs("build", ScreenType::FullScreen));
    bridge->HandleScreenOpenEvent(ScreenEventArgs("settings", ScreenType::Popup));
    bridge->HandleScreenClosedEvent(ScreenEventArgs("settings", ScreenType::Popup));
    bridge->HandleScreenClosedEvent(ScreenEventArgs("build", ScreenType::FullScreen));

    EXPECT_EQ(bridge->lastFullScreen(), "build");
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "first screen build", "first event screen_open screen_name=build",
                         "first screen settings", "first event screen_open screen_name=settings",
                         "first screen build", "first event screen_open screen_name=build"}));
}

TEST_F(AnalyticsBridgeTest, DestroyingTheBridgeDisposesTheBackEndsAndStopsListening) {
    h.Tick();
    calls.clear();
    // Destruction happens within this call, so the subscription is gone before the next line
    // sends. Only the two dispose lines may remain.
    Engine::DestroyImmediate(bridge->gameObject());
    Send("spin_pressed");

    EXPECT_EQ(calls, (std::vector<std::string>{"first dispose", "second dispose"}));
}

}  // namespace
}  // namespace Tovu::Analytics::Services
