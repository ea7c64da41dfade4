/*
 * Checks which handlers an Event runs, in what order, and what happens to them when handlers,
 * listeners, subscriptions or the event itself go away. Most handlers append text to a log, so one
 * vector comparison proves who ran, with which argument and in which order. The fixture sends
 * unhandled failures to g_reports for the length of a test and puts the former reporter back
 * afterwards. The earlier tests change handlers mainly through the event; the later ones hold a
 * ScopedSubscription and check that it ends its own handler and no other.
 */
#include "engine/base/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"

namespace Tovu::Engine {
namespace {

// Deriving from Object gives it a life token, so its death can be noticed. The two handlers write
// different text, so an entry names both object and function: for id "a" and value 2, OnValue logs
// "a:2" and Other logs "a-other:2".
struct Listener : Object {
    std::vector<std::string>* log;
    std::string id;
    Listener(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void OnValue(int v) { log->push_back(id + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(id + "-other:" + std::to_string(v)); }
};

// Not an engine Object, with a const handler.
struct PlainListener {
    std::vector<std::string>* log;
    void OnValue(int v) const { log->push_back("plain:" + std::to_string(v)); }
};

// Collects what guarded raises report while a test runs (no console in this program).
std::vector<std::string> g_reports;
// The target is a global because this is installed as a plain function pointer, which cannot
// capture a fixture. An entry reads "Test.changed: InvalidOperationException: first".
void RecordReport(const std::exception_ptr& failure, const std::string& where) {
    g_reports.push_back(where + ": " + DescribeException(failure));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The vector outlives each test, so entries from an earlier one would otherwise show up in
        // this one.
        g_reports.clear();
        // The setter hands back the reporter it replaces; it must be kept for TearDown.
        previous_ = SetUnhandledFailureReporter(&RecordReport);
    }
    void TearDown() override { SetUnhandledFailureReporter(previous_); }

    std::vector<std::string> log;

private:
    UnhandledFailureReporter previous_ = nullptr;
};

TEST_F(EventTest, RaisesInSubscriptionOrder) {
    Listener a(&log, "a"), b(&log, "b");
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventTest, MemberHandlersCompareByObjectAndFunction) {
    Listener a(&log, "a"), b(&log, "b");
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::OnValue);
    // The two remaining entries each share one half of this pair, the object or the function, and
    // must both survive.
    e.Remove(&a, &Listener::OnValue);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a-other:2", "b:2"}));
    EXPECT_FALSE(e.Contains(&a, &Listener::OnValue));
    EXPECT_TRUE(e.Contains(&b, &Listener::OnValue));
}

TEST_F(EventTest, SameHandlerTwiceRunsTwiceAndRemoveTakesOne) {
    Listener a(&log, "a");
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Raise(1);
    // Takes one of the two equal entries, so the second raise logs "a:2" once.
    e.Remove(&a, &Listener::OnValue);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1", "a:2"}));
}

TEST_F(EventTest, ChangesDuringRaiseApplyToLaterRaises) {
    Event<> e;
    // Declared ahead of the first handler, which captures it by reference, and filled in before
    // the first raise reads it.
    DelegateKey second;
    e.Add([&] {
        log.push_back("first");
        e.Remove(second);
        e.Add([&] { log.push_back("added"); });
    });
    second = e.Add([&] { log.push_back("second"); });
    // Although the first handler removes "second" and adds "added" in this raise, the raise still
    // runs the handlers it started with.
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    // The first handler adds yet another "added" here, which has to wait in turn, so only the one
    // from the earlier raise is logged.
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventTest, DeadObjectHandlerIsSkippedAndDropped) {
    Event<int> e;
    {
        Listener gone(&log, "gone");
        e.Add(&gone, &Listener::OnValue);
    }
    // The listener's scope has ended, so calling the handler would touch a dead object. The raise
    // must skip it and leave no entry behind.
    e.Raise(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.Count(), 0u);
}

TEST_F(EventTest, AThrowingHandlerIsTreatedAsThePolicySays) {
    struct Case {
        RaisePolicy policy;
        bool reachesRaiser;
        std::vector<std::string> ran;
        std::vector<std::string> reports;
    };
    // Under Propagate the first throw leaves Raise, so neither the second thrower nor "after" runs
    // and nothing is reported. Under Guarded all four handlers run and each failure is reported
    // under the event's name.
    const Case cases[] = {
        {RaisePolicy::Propagate, true, {"before"}, {}},
        {RaisePolicy::Guarded,
         false,
         {"before", "after"},
         {"Test.changed: InvalidOperationException: first", "Test.changed: std::exception: second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy == RaisePolicy::Guarded ? "guarded" : "propagate");
        g_reports.clear();
        std::vector<std::string> ran;
        Event<int> e{c.policy, "Test.changed"};
        e.Add([&](int) { ran.push_back("before"); });
        e.Add([](int) { throw InvalidOperationException("first"); });
        e.Add([](int) { throw std::runtime_error("second"); });
        e.Add([&](int) { ran.push_back("after"); });
        bool reached = false;
        try {
            // Only InvalidOperationException is caught, so a std::runtime_error leaving Raise
            // would fail the test.
            e.Raise(1);
        } catch (const InvalidOperationException&) {
            reached = true;
        }
        EXPECT_EQ(reached, c.reachesRaiser);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(g_reports, c.reports);
        // Throwing does not unsubscribe a handler under either policy.
        EXPECT_EQ(e.Count(), 4u);
    }
}

TEST_F(EventTest, ACopyKeepsThePolicyAndTheHandlersButNotTheSubscriptions) {
    int seen = 0;
    Event<> original{RaisePolicy::Guarded, "Test.original"};
    Subscription sub = original.Subscribe([&] { ++seen; });
    original.Add([] { throw InvalidOperationException("boom"); });
    // Copied while both handlers are attached. The subscription belongs to the original, so
    // resetting it takes the original from two handlers to one, while the copy still counts once
    // and reports under the original's name.
    Event<> copy = original;
    sub.Reset();
    EXPECT_EQ(original.Count(), 1u);
    EXPECT_NO_THROW(copy.Raise());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(g_reports, (std::vector<std::string>{"Test.original: InvalidOperationException: boom"}));
}

TEST_F(EventTest, RemoveAllTakesOffOnlyThatObjectsMemberHandlers) {
    Listener a(&log, "a"), b(&log, "b");
    PlainListener plain{&log};
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add([&](int v) { log.push_back("free:" + std::to_string(v)); });
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&plain, &PlainListener::OnValue);
    e.Add(&a, &Listener::OnValue);

    // Listener a was added three times, twice with OnValue and once with Other; a single call
    // takes all three.
    EXPECT_EQ(e.RemoveAll(&a), 3u);
    EXPECT_EQ(e.RemoveAll(&a), 0u);
    EXPECT_EQ(e.RemoveAll(nullptr), 0u);  // free callables have no object and stay
    // An object that is not an engine Object is matched too, which leaves the free callable and b
    // for the raise.
    EXPECT_EQ(e.RemoveAll(&plain), 1u);
    e.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"free:4", "b:4"}));
}

TEST_F(EventTest, AHandlerMayDestroyTheEventThatIsRaisingIt) {
    auto e = std::make_unique<Event<>>();
    e->Add([&] { log.push_back("first"); });
    // Destroys the event while its Raise is still on the stack. "last" must run all the same, so
    // Raise cannot depend on the event's own storage from here on.
    e->Add([&] { e.reset(); });
    e->Add([&] { log.push_back("last"); });
    e->Raise();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

// ---- Subscriptions held as values.

// The ways a held subscription ends; each must take its handler off the event and nothing else.
struct EndCase {
    const char* name;
    // Takes the unique_ptr by reference so that a case can destroy the subscription itself; the
    // second event is there for a case that needs somewhere else to subscribe.
    std::function<void(std::unique_ptr<ScopedSubscription<int>>&, Event<int>&)> end;
};
const EndCase kEndCases[] = {
    {"destroyed", [](auto& sub, auto&) { sub.reset(); }},
    {"reset", [](auto& sub, auto&) { sub->Reset(); }},
    {"assigned over", [](auto& sub, auto& other) { *sub = ScopedSubscription<int>(other, [](int) {}); }},
};

TEST_F(EventTest, AHeldMemberSubscriptionEndsWhenDestroyedResetOrAssignedOver) {
    for (const auto& c : kEndCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Listener a(&log, "a"), b(&log, "b");
        Event<int> e, other;
        auto sub = std::make_unique<ScopedSubscription<int>>(e, &a, &Listener::OnValue);
        e.Add(&b, &Listener::OnValue);
        e.Raise(1);
        // Each way of ending must stop a before the second raise, so "a:2" is missing while "b:2"
        // is logged.
        c.end(sub, other);
        e.Raise(2);
        EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
        EXPECT_FALSE(e.Contains(&a, &Listener::OnValue));
        // Only the "assigned over" case puts a handler on the other event, and only there is the
        // subscription still active. Both sides are false for the other two: the pointer is null
        // after "destroyed", and the subscription is inactive after "reset".
        EXPECT_EQ(sub != nullptr && sub->IsActive(), !other.Empty());
    }
}

TEST_F(EventTest, AHeldSubscriptionRemovesExactlyTheHandlerItAdded) {
    Listener a(&log, "a");
    Event<int> e;
    ScopedSubscription held(e, &a, &Listener::OnValue);
    e.Add([&](int v) { log.push_back("free:" + std::to_string(v)); });
    e.Add(&a, &Listener::OnValue);  // the same pair, added by hand after the held one
    // The order of the log shows which of the equal entries went. Taking the held one leaves
    // "free:1", "a:1"; taking the later one would have left "a:1", "free:1".
    held.Reset();
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"free:1", "a:1"}));
}

TEST_F(EventTest, MovingAHeldSubscriptionKeepsItsHandler) {
    Event<int> e;
    int seen = 0;
    ScopedSubscription first(e, [&](int v) { seen += v; });
    ScopedSubscription<int> second(std::move(first));
    EXPECT_FALSE(first.IsActive());
    // Must not reach the handler that second now holds, or the raise below would leave seen at 0.
    first.Reset();  // a moved-from subscription owns nothing
    e.Raise(1);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(second.IsActive());
}

TEST_F(EventTest, AHeldSubscriptionFollowsItsEventWhenTheEventMoves) {
    Event<int> e;
    int seen = 0;
    ScopedSubscription sub(e, [&](int v) { seen += v; });
    Event<int> moved = std::move(e);
    moved.Raise(1);
    sub.Reset();
    // A handler still attached would bring seen to 11.
    moved.Raise(10);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(moved.Empty());
}

TEST_F(EventTest, AHeldSubscriptionThatOutlivesItsEventDoesNothing) {
    Listener a(&log, "a");
    // Both are declared outside the block so that the event is destroyed before them.
    ScopedSubscription<int> byMember;
    ScopedSubscription<int> byCallable;
    {
        Event<int> e;
        byMember = ScopedSubscription(e, &a, &Listener::OnValue);
        byCallable = ScopedSubscription(e, [](int) {});
        EXPECT_TRUE(byMember.IsActive());
    }
    EXPECT_FALSE(byMember.IsActive());
    byMember.Reset();
    // byCallable ends with the test, after its event.
}

TEST_F(EventTest, AHeldSubscriptionIsInactiveOnceItsHandlerWasTakenOffOtherwise) {
    using TakeOff = std::function<void(Event<int>&, std::unique_ptr<Listener>&)>;
    // Each case takes the handler off without going through the subscription. The last one never
    // touches the event: destroying the listener alone must make the subscription inactive.
    const std::pair<const char*, TakeOff> cases[] = {
        {"Remove", [](auto& e, auto& a) { e.Remove(a.get(), &Listener::OnValue); }},
        {"RemoveAll", [](auto& e, auto& a) { e.RemoveAll(a.get()); }},
        {"Clear", [](auto& e, auto&) { e.Clear(); }},
        {"object died", [](auto&, auto& a) { a.reset(); }},
    };
    for (const auto& [name, takeOff] : cases) {
        SCOPED_TRACE(name);
        Event<int> e;
        auto a = std::make_unique<Listener>(&log, "a");
        ScopedSubscription sub(e, a.get(), &Listener::OnValue);
        // Without this, a subscription that never became active would pass the check below.
        ASSERT_TRUE(sub.IsActive());
        takeOff(e, a);
        EXPECT_FALSE(sub.IsActive());
    }
}

}  // namespace
}  // namespace Tovu::Engine
