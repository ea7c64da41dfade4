/*
 * Tests how events behave when handlers fail and when the listener is a scene behaviour. The first
 * test raises a guarded event with one throwing handler and looks for the report on the console.
 * The second follows a behaviour that subscribes in OnEnable and clears in OnDisable through
 * disabling, deactivation and destruction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Exception.h"
#include "engine/base/Subscriptions.h"
#include "engine/device/Console.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(GuardedEventTest, AFailingHandlerIsReportedOnTheConsoleAndTheOthersStillRun) {
    EngineHarness h;
    std::vector<std::string> where;
    ScopedSubscription unhandled(
        Console::UnhandledException(),
        [&](const std::exception_ptr&, const std::string& w) { where.push_back(w); });
    Event<int> e{RaisePolicy::Guarded, "Test.changed"};
    std::vector<int> seen;
    // The failing handler is added first, so the value seen by the second one proves that the
    // raise carried on past the exception.
    e.Add([](int) { throw InvalidOperationException("boom"); });
    e.Add([&](int v) { seen.push_back(v); });
    EXPECT_NO_THROW(e.Raise(7));
    EXPECT_THAT(seen, ElementsAre(7));
    EXPECT_THAT(where, ElementsAre("Test.changed"));
    EXPECT_THAT(h.UnhandledReports(), ElementsAre("Test.changed: InvalidOperationException: boom"));
}

struct Hub {
    Event<int> changed;
    Event<> pinged;
};

// Hears the hub while enabled, the way behaviours are meant to keep their subscriptions.
class Listening : public Behaviour {
public:
    Hub* hub = nullptr;
    std::vector<std::string>* log = nullptr;

protected:
    void OnEnable() override {
        subscriptions_.Add(hub->changed, this, &Listening::OnChanged);
        subscriptions_.Add(hub->pinged, [this] { log->push_back("ping"); });
    }
    // Clearing here pairs with OnEnable, which subscribes afresh each time. Without it, a second
    // enable would double the log entries.
    void OnDisable() override { subscriptions_.Clear(); }

private:
    void OnChanged(int v) { log->push_back(std::to_string(v)); }

    Subscriptions subscriptions_;
};

TEST(SubscriptionsInBehaviourTest, ABehaviourHearsItsEventsOnlyWhileEnabled) {
    std::vector<std::string> log;  // before the harness: its teardown may still reach the behaviour
    Hub hub;
    EngineHarness h;
    auto* go = GameObject::Create("Listener", h.scene());
    // Adding the component to an inactive object holds back OnEnable, which dereferences hub. Both
    // pointers are set before the object is activated.
    go->SetActive(false);
    auto* listening = go->AddComponent<Listening>();
    listening->hub = &hub;
    listening->log = &log;
    go->SetActive(true);

    auto raiseBoth = [&](int v) {
        hub.changed.Raise(v);
        hub.pinged.Raise();
    };
    raiseBoth(1);
    listening->set_enabled(false);
    raiseBoth(2);
    listening->set_enabled(true);
    // Switching the object off and on must also unsubscribe and subscribe once, so the value 3 is
    // logged a single time.
    go->SetActive(false);
    go->SetActive(true);
    raiseBoth(3);
    EXPECT_THAT(log, ElementsAre("1", "ping", "3", "ping"));

    // Destruction passes through OnDisable, which leaves both events without handlers.
    DestroyImmediate(go);
    EXPECT_TRUE(hub.changed.Empty());
    EXPECT_TRUE(hub.pinged.Empty());
    log.clear();
    raiseBoth(4);
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace Tovu::Engine
