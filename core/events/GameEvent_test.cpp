/*
 * Pins down the delivery rules of GameEvent and GameEventArg: who is called, in what order, and
 * what a change made during a raise does. Handlers append their names to a call list, and the
 * tests compare that list after each raise; warnings are collected by a recording crash reporter.
 * The first part works mostly on the fixture's plain channel_. The typed part runs the same
 * subscription tests on both channel kinds, with WithoutArgument and WithArgument hiding the
 * difference in signature.
 */
#include "core/events/GameEvent.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/logger/TovuLogger.h"
#include "engine/base/Subscriptions.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Core::Events {
namespace {

using Calls = std::vector<std::string>;

// A code listener that records its calls and may do something to the channel while it is called.
struct Recorder : IGameEventListener {
    Recorder(std::string n, Calls& c) : name(std::move(n)), calls(&c) {}
    void OnEventRaised() override {
        // The name is written before during runs, so a body that throws or raises again still
        // leaves its own call in the list, ahead of whatever it causes.
        calls->push_back(name);
        if (during) {
            during();
        }
    }
    std::string ListenerText() const override { return name; }

    std::string name;
    Calls* calls;
    // Empty means the recorder does nothing more than record. Tests set it to nullptr to stop the
    // effect before a further raise.
    std::function<void()> during;
};

struct ArgRecorder : IGameEventArgListener {
    void OnEventRaised(const std::any& param) override { seen.push_back(param); }
    std::vector<std::any> seen;
};

// An engine object with member handlers, for identity and liveness.
struct Owner : Engine::Object {
    explicit Owner(Calls& c) : calls(&c) {}
    void OnRestart() { calls->push_back("owner"); }
    void OnOther() { calls->push_back("other"); }
    // any_cast throws std::bad_any_cast for anything but an int, so this handler must be off the
    // channel before a text or an empty argument is raised.
    void OnArg(const std::any& a) { calls->push_back("arg " + std::to_string(std::any_cast<int>(a))); }
    // Marks the engine object dead while the C++ object stays in scope, which lets a test raise a
    // channel that still refers to it.
    void Kill() { MarkDead(); }
    Calls* calls;
};

class GameEventTest : public testing::Test {
protected:
    void SetUp() override {
        // Console, logger and current reporter are reached through static calls and outlast a
        // fixture, so they are set up here and put back in TearDown. Otherwise one test's warnings
        // could reach the next.
        Engine::Console::Reset();
        Logger::TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
    }
    void TearDown() override {
        Platform::CrashReporter::SetCurrent(nullptr);
        Logger::TovuLogger::ResetStaticSetUpForTests();
        Engine::Console::Reset();
    }

    std::shared_ptr<Platform::RecordingCrashReporter> crash_;
    GameEvent channel_;
    Calls calls_;
};

// Registration order is x, A, y, B, C. Listeners and actions are kept apart, each called newest
// first, so the raise gives C, B, A and then y, x.
TEST_F(GameEventTest, NewestListenerFirstAndListenersBeforeActions) {
    Recorder a("A", calls_), b("B", calls_), c("C", calls_);
    channel_.RegisterListener([&] { calls_.push_back("x"); });
    channel_.RegisterListener(&a);
    channel_.RegisterListener([&] { calls_.push_back("y"); });
    channel_.RegisterListener(&b);
    channel_.RegisterListener(&c);
    channel_.Raise();
    EXPECT_EQ(calls_, (Calls{"C", "B", "A", "y", "x"}));
}

// Each case registers A, B, C, so the call order is C, B, A, and lets one of them change the
// channel while it is called. first is the call list of that raise, second that of a following
// raise with no further changes, which shows what the change left behind.
TEST_F(GameEventTest, ChangesDuringARaiseTable) {
    struct Case {
        const char* what;
        std::function<void(GameEvent&, Recorder&, Recorder&, Recorder&, Calls&)> setUp;
        Calls first;
        Calls second;
    };
    const Case cases[] = {
        {"C unregisters itself",
         [](GameEvent& ch, Recorder&, Recorder&, Recorder& c, Calls&) {
             // The parameters are references, so this capture refers to the loop's own channel and
             // recorders, which still exist when the handler runs after setUp has returned.
             c.during = [&] { ch.UnregisterListener(&c); };
         },
         {"C", "B", "A"},
         {"B", "A"}},
        {"C unregisters A, not yet called",
         [](GameEvent& ch, Recorder& a, Recorder&, Recorder& c, Calls&) {
             // A is last in line and not yet reached, so its removal takes effect within the same
             // raise.
             c.during = [&] { ch.UnregisterListener(&a); };
         },
         {"C", "B"},
         {"C", "B"}},
        {"B unregisters C, already called",
         [](GameEvent& ch, Recorder&, Recorder& b, Recorder& c, Calls&) {
             b.during = [&] { ch.UnregisterListener(&c); };
         },
         {"C", "B", "A"},
         {"B", "A"}},
        {"C registers A again (already there)",
         [](GameEvent& ch, Recorder& a, Recorder&, Recorder& c, Calls&) {
             // A duplicate registration does not move A to the newest place. If it did, the second
             // raise would give A, C, B.
             c.during = [&] { ch.RegisterListener(&a); };
         },
         {"C", "B", "A"},
         {"C", "B", "A"}},
        {"A unregisters and re-registers B: B waits for the next raise",
         [](GameEvent& ch, Recorder& a, Recorder& b, Recorder&, Calls&) {
             // A runs last, when B has already been called. Taking B off and adding it again makes
             // the order A, C, B by age, so B is not called twice now but comes first in the next
             // raise.
             a.during = [&] {
                 ch.UnregisterListener(&b);
                 ch.RegisterListener(&b);
                 // Clearing during destroys the closure that is running, so it has to be the last
                 // statement, after the final use of the captures.
                 a.during = nullptr;
             };
         },
         {"C", "B", "A"},
         {"B", "C", "A"}},
    };
    for (const Case& c : cases) {
        GameEvent channel;
        Calls calls;
        Recorder a("A", calls), b("B", calls), cc("C", calls);
        channel.RegisterListener(&a);
        channel.RegisterListener(&b);
        channel.RegisterListener(&cc);
        c.setUp(channel, a, b, cc, calls);
        channel.Raise();
        EXPECT_EQ(calls, c.first) << c.what;
        calls.clear();
        // Without this the second raise would repeat the change, and second would no longer show
        // the effect of the first one alone.
        a.during = b.during = cc.during = nullptr;
        channel.Raise();
        EXPECT_EQ(calls, c.second) << c.what;
    }
}

TEST_F(GameEventTest, ListenerRegisteredDuringARaiseHearsTheNextOne) {
    Recorder a("A", calls_), late("late", calls_);
    // The listeners of a raise are settled when it starts, so late is missing from the first list.
    // As the newest entry it leads the next one.
    a.during = [&] { channel_.RegisterListener(&late); };
    channel_.RegisterListener(&a);
    channel_.Raise();
    EXPECT_EQ(calls_, Calls{"A"});
    a.during = nullptr;
    calls_.clear();
    channel_.Raise();
    EXPECT_EQ(calls_, (Calls{"late", "A"}));
}

TEST_F(GameEventTest, ActionsAreTakenWhenTheirTurnBegins) {
    // An action added by a listener is called in the same raise: the actions' turn starts after the
    // listeners.
    Recorder a("A", calls_);
    a.during = [&] {
        channel_.RegisterListener([&] { calls_.push_back("added by A"); });
        // The handler removes itself so that a later raise would not add another action; it stays
        // last because it destroys the running closure.
        a.during = nullptr;
    };
    channel_.RegisterListener(&a);
    channel_.Raise();
    EXPECT_EQ(calls_, (Calls{"A", "added by A"}));

    // An action that unregisters one not yet called: that one is skipped.
    GameEvent channel;
    Calls calls;
    Engine::DelegateKey first;
    first = channel.RegisterListener([&] { calls.push_back("first"); });
    // This action is newer and therefore runs first, while the older one is still waiting.
    // Removing that one by its key makes the raise end with second alone.
    channel.RegisterListener([&] {
        calls.push_back("second");
        channel.UnregisterListener(first);
    });
    channel.Raise();
    EXPECT_EQ(calls, Calls{"second"});
}

// B is the newest and throws, so neither A nor the action is reached and the exception passes
// through Raise to the caller. The later raise calls all three, which shows that the broken raise
// left no entry lost.
TEST_F(GameEventTest, AFailureEndsTheRaiseAndReachesTheRaiser) {
    Recorder a("A", calls_), b("B", calls_);
    b.during = [] { throw std::runtime_error("popup gone"); };
    channel_.RegisterListener(&a);
    channel_.RegisterListener(&b);
    channel_.RegisterListener([&] { calls_.push_back("action"); });
    EXPECT_THROW(channel_.Raise(), std::runtime_error);
    EXPECT_EQ(calls_, Calls{"B"});
    // The channel is unharmed.
    b.during = nullptr;
    calls_.clear();
    channel_.Raise();
    EXPECT_EQ(calls_, (Calls{"B", "A", "action"}));
}

// Both mistakes are reported and otherwise ignored: the second registration adds no entry, so one
// raise gives one call, and the second removal leaves the count at 0.
TEST_F(GameEventTest, DoubleRegistrationAndMissingRemovalWarn) {
    Recorder a("Spin button", calls_);
    channel_.RegisterListener(&a);
    channel_.RegisterListener(&a);
    channel_.Raise();
    EXPECT_EQ(calls_, Calls{"Spin button"});
    channel_.UnregisterListener(&a);
    channel_.UnregisterListener(&a);
    EXPECT_EQ(crash_->lines(), (Calls{"listener Spin button is already registered",
                                      "listener Spin button is not registered and can't be removed"}));
    EXPECT_EQ(channel_.listenerCount(), 0u);
}

TEST_F(GameEventTest, MemberActionsCompareByObjectAndMember) {
    Owner owner(calls_);
    channel_.RegisterListener(&owner, &Owner::OnRestart);
    channel_.RegisterListener(&owner, &Owner::OnRestart);
    // The same object with another member is a different action, so three registrations leave two
    // entries, and this newer one is called first.
    channel_.RegisterListener(&owner, &Owner::OnOther);
    EXPECT_EQ(channel_.actionCount(), 2u);
    ASSERT_EQ(crash_->lines().size(), 1u);
    // An action has no listener text, so the warning names its std::function type instead.
    EXPECT_EQ(crash_->lines()[0], "listener std::function<void ()> is already registered");
    channel_.Raise();
    EXPECT_EQ(calls_, (Calls{"other", "owner"}));
    channel_.UnregisterListener(&owner, &Owner::OnRestart);
    calls_.clear();
    channel_.Raise();
    EXPECT_EQ(calls_, Calls{"other"});
    // A free action is removed by its key; a second removal warns.
    const auto key = channel_.RegisterListener([&] { calls_.push_back("free"); });
    channel_.UnregisterListener(key);
    channel_.UnregisterListener(key);
    EXPECT_EQ(crash_->lines().back(),
              "listener std::function<void ()> is not registered and can't be removed");
}

TEST_F(GameEventTest, DestroyedTargetsAreSkipped) {
    Owner owner(calls_);
    channel_.RegisterListener(&owner, &Owner::OnRestart);
    // The object is dead but was never unregistered. The raise passes over it without a warning
    // being needed from the owner, and afterwards the entry no longer counts.
    owner.Kill();
    channel_.Raise();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(channel_.actionCount(), 0u);
}

TEST_F(GameEventTest, RaisingAgainFromAHandlerUsesItsOwnSnapshot) {
    Recorder a("A", calls_), b("B", calls_);
    int depth = 0;
    b.during = [&] {
        // Only the first call of B raises again; without the guard the raises would nest without
        // end. The outer raise calls B, the inner one calls B and A, then the outer one goes on to
        // its own A, giving B, B, A, A.
        if (depth++ == 0) {
            channel_.Raise();
        }
    };
    channel_.RegisterListener(&a);
    channel_.RegisterListener(&b);
    channel_.Raise();
    EXPECT_EQ(calls_, (Calls{"B", "B", "A", "A"}));
}

TEST_F(GameEventTest, NullRegistrationsAreRefused) {
    // The cast selects the listener overload, and the empty Action below tests the other one. Both
    // throw before anything is stored, so the two counts add up to 0.
    EXPECT_THROW(channel_.RegisterListener(static_cast<IGameEventListener*>(nullptr)),
                 Engine::ArgumentNullException);
    EXPECT_THROW(channel_.RegisterListener(GameEvent::Action()), Engine::ArgumentNullException);
    EXPECT_EQ(channel_.listenerCount() + channel_.actionCount(), 0u);
}

// Four raises reach the listener and the free action, while the member handler hears the first
// alone. Its one entry in calls_ is therefore arg 7.
TEST_F(GameEventTest, ArgumentChannelHandsTheArgumentOnUnchanged) {
    GameEventArg channel;
    ArgRecorder listener;
    Owner owner(calls_);
    std::vector<std::any> actionSeen;
    channel.RegisterListener([&](const std::any& a) { actionSeen.push_back(a); });
    channel.RegisterListener(&listener);
    channel.RegisterListener(&owner, &Owner::OnArg);
    channel.Raise(7);
    // OnArg casts to int and would throw on the text raised next, ending that raise.
    channel.UnregisterListener(&owner, &Owner::OnArg);
    // A string literal arrives as a std::string, not as a const char pointer, so receivers can
    // cast to one text type.
    channel.Raise("Spin");
    // A null argument arrives as an empty std::any. The null text pointer below does too, instead
    // of being turned into a string.
    channel.Raise(nullptr);
    channel.Raise(static_cast<const char*>(nullptr));
    ASSERT_EQ(listener.seen.size(), 4u);
    EXPECT_EQ(std::any_cast<int>(listener.seen[0]), 7);
    EXPECT_EQ(std::any_cast<std::string>(listener.seen[1]), "Spin");
    EXPECT_FALSE(listener.seen[2].has_value());
    EXPECT_FALSE(listener.seen[3].has_value());
    EXPECT_EQ(actionSeen.size(), 4u);
    EXPECT_EQ(calls_, Calls{"arg 7"});
}

// The two channel kinds, for the subscription tests: each turns a body into the channel's action and has a
// member function handler of the channel's signature. The argument channel is raised with 7.
struct WithoutArgument {
    using Channel = GameEvent;
    static Channel::Action Action(std::function<void()> body) { return body; }
    static void Raise(Channel& channel) { channel.Raise(); }
    struct Hearer : Engine::Object {
        Hearer(Calls& c, std::string n) : calls(&c), name(std::move(n)) {}
        void On() { calls->push_back(name); }
        void Kill() { MarkDead(); }
        Calls* calls;
        std::string name;
    };
};

struct WithArgument {
    using Channel = GameEventArg;
    static Channel::Action Action(std::function<void()> body) {
        // body is captured by value because the returned action outlives this function's
        // parameter. The wrapper checks the argument before it runs body, so tests that write
        // their handlers without a parameter still verify what was delivered.
        return [body](const std::any& value) {
            EXPECT_EQ(std::any_cast<int>(value), 7);
            body();
        };
    }
    static void Raise(Channel& channel) { channel.Raise(std::any(7)); }
    struct Hearer : Engine::Object {
        Hearer(Calls& c, std::string n) : calls(&c), name(std::move(n)) {}
        // A wrong int is recorded as a question mark, so it shows up as a mismatch in the call
        // list; another type throws from the cast.
        void On(const std::any& value) { calls->push_back(std::any_cast<int>(value) == 7 ? name : "?"); }
        void Kill() { MarkDead(); }
        Calls* calls;
        std::string name;
    };
};

// Adds a channel of the kind under test to the base fixture, whose call list and reporter the
// tests share. The base is a dependent type, so tests must reach its members through this-> or
// TestFixture.
template <class Kind>
class ChannelSubscriptionTest : public GameEventTest {
protected:
    using Channel = typename Kind::Channel;
    using Hearer = typename Kind::Hearer;

    // An action that writes down `name`.
    typename Channel::Action Write(const std::string& name) {
        // name is copied, since the action is called after this function has returned; the call
        // goes to the fixture's list.
        return Kind::Action([this, name] { calls_.push_back(name); });
    }
    Calls RaiseAndTake() {
        Kind::Raise(channel);
        // Leaves calls_ empty, so each result holds the calls since the last take and no clearing
        // is needed between raises.
        return std::exchange(calls_, {});
    }

    Channel channel;
};

using ChannelKinds = testing::Types<WithoutArgument, WithArgument>;
// Instantiates each typed test once for each kind; inside a test TypeParam is that kind.
TYPED_TEST_SUITE(ChannelSubscriptionTest, ChannelKinds);

TYPED_TEST(ChannelSubscriptionTest, ARaiseReachesSubscriptionsNewestFirst) {
    typename TestFixture::Hearer owner(this->calls_, "member");
    this->channel.RegisterListener(this->Write("registered"));
    // The subscription is held in a local because destroying it takes the action off. Registered
    // and subscribed actions share one list, hence a count of 3 and a single newest-first order.
    const Engine::Subscription free = this->channel.Subscribe(this->Write("free"));
    const Engine::Subscription member = this->channel.Subscribe(&owner, &TestFixture::Hearer::On);
    EXPECT_TRUE(free.IsActive());
    EXPECT_TRUE(member.IsActive());
    EXPECT_EQ(this->channel.actionCount(), 3u);
    EXPECT_EQ(this->RaiseAndTake(), (Calls{"member", "free", "registered"}));
}

// Four ways of ending are applied to a free action and to a member action. Five entries go in; the
// two newest are ended, which leaves kept, other member and registered, in that call order. other
// has the same member function as ended but is another object, so a removal that matched by member
// alone would be caught.
TYPED_TEST(ChannelSubscriptionTest, EndingASubscriptionTakesOffOnlyItsEntry) {
    using Hearer = typename TestFixture::Hearer;
    using End = std::function<void(std::optional<Engine::Subscription>&, Engine::Subscriptions&)>;
    const std::pair<const char*, End> cases[] = {
        {"Reset", [](auto& sub, auto&) { sub->Reset(); }},
        {"destroyed", [](auto& sub, auto&) { sub.reset(); }},
        {"assigned over", [](auto& sub, auto&) { *sub = Engine::Subscription(); }},
        {"given to a bag that is cleared",
         [](auto& sub, auto& bag) {
             // Moving hands the entry to the bag and leaves the source inactive; clearing the bag
             // then ends it.
             bag.Add(std::move(*sub));
             bag.Clear();
         }},
    };
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        typename TestFixture::Channel channel;
        Calls calls;
        Hearer ended(calls, "ended member"), other(calls, "other member");
        channel.RegisterListener(TypeParam::Action([&] { calls.push_back("registered"); }));
        channel.RegisterListener(&other, &Hearer::On);
        const Engine::Subscription kept =
            channel.Subscribe(TypeParam::Action([&] { calls.push_back("kept"); }));
        std::optional<Engine::Subscription> endedFree(
            channel.Subscribe(TypeParam::Action([&] { calls.push_back("ended free"); })));
        std::optional<Engine::Subscription> endedMember(channel.Subscribe(&ended, &Hearer::On));
        Engine::Subscriptions bag;

        end(endedFree, bag);
        end(endedMember, bag);
        EXPECT_TRUE(!endedFree || !endedFree->IsActive());
        EXPECT_TRUE(!endedMember || !endedMember->IsActive());
        TypeParam::Raise(channel);
        EXPECT_EQ(calls, (Calls{"kept", "other member", "registered"}));
        EXPECT_EQ(channel.actionCount(), 3u);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_TRUE(this->crash_->lines().empty()) << "ending a subscription is not an unregistration that warns";
}

TYPED_TEST(ChannelSubscriptionTest, ASubscriptionTakesOffTheEntryItAddedAndNoOther) {
    using Hearer = typename TestFixture::Hearer;
    Hearer owner(this->calls_, "member");
    Engine::Subscription first = this->channel.Subscribe(&owner, &Hearer::On);

    // Unregistered by (object, member): the subscription has nothing left to take off.
    this->channel.UnregisterListener(&owner, &Hearer::On);
    // The subscription follows its entry, not the pair it was made from, so removal by another
    // route makes it inactive.
    EXPECT_FALSE(first.IsActive());
    this->channel.RegisterListener(&owner, &Hearer::On);
    // The pair is registered again, but as a new entry that first does not own. If Reset matched
    // by object and member it would silently remove this one.
    first.Reset();
    EXPECT_EQ(this->RaiseAndTake(), Calls{"member"}) << "the new registration of the same pair stays";

    // A destroyed target leaves its subscription inactive.
    this->channel.UnregisterListener(&owner, &Hearer::On);
    const Engine::Subscription second = this->channel.Subscribe(&owner, &Hearer::On);
    // The subscription reports the death of its target at once, before any raise, and the raise
    // then calls nobody and warns of nothing.
    owner.Kill();
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(this->RaiseAndTake().empty());
    EXPECT_TRUE(this->crash_->lines().empty());
}

TYPED_TEST(ChannelSubscriptionTest, DuplicatesWarnAndGiveAnEmptySubscriptionAsRegisteringDoes) {
    using Hearer = typename TestFixture::Hearer;
    Hearer registered(this->calls_, "registered"), subscribed(this->calls_, "subscribed");
    this->channel.RegisterListener(&registered, &Hearer::On);
    // The pair is already on the channel, whether registered or subscribed, so the result is an
    // empty subscription and not a second handle to the existing entry. Were it a handle,
    // resetting it below would take the original off.
    Engine::Subscription again = this->channel.Subscribe(&registered, &Hearer::On);
    const Engine::Subscription once = this->channel.Subscribe(&subscribed, &Hearer::On);
    Engine::Subscription twice = this->channel.Subscribe(&subscribed, &Hearer::On);
    EXPECT_FALSE(again.IsActive());
    EXPECT_TRUE(once.IsActive());
    EXPECT_FALSE(twice.IsActive());
    ASSERT_EQ(this->crash_->lines().size(), 2u);
    for (const std::string& line : this->crash_->lines()) {
        // The parameter list in the std::function type differs between the two kinds, so just the
        // text before and after it is compared.
        EXPECT_TRUE(line.starts_with("listener std::function<void (")) << line;
        EXPECT_TRUE(line.ends_with(" is already registered")) << line;
    }

    // The empty ones take nothing off.
    again.Reset();
    twice.Reset();
    EXPECT_EQ(this->channel.actionCount(), 2u);
    EXPECT_EQ(this->RaiseAndTake(), (Calls{"subscribed", "registered"}));

    // An empty action is refused as in registration, by throwing, and the count of 2 shows that
    // nothing was added.
    EXPECT_THROW((void)this->channel.Subscribe(typename TestFixture::Channel::Action()),
                 Engine::ArgumentNullException);
    EXPECT_EQ(this->channel.actionCount(), 2u);
}

TYPED_TEST(ChannelSubscriptionTest, ASubscriptionMayOutliveItsChannel) {
    using Hearer = typename TestFixture::Hearer;
    Hearer owner(this->calls_, "member");
    // Held by a shared pointer so that the test can destroy the channel while subscriptions to it
    // remain.
    auto channel = std::make_shared<typename TestFixture::Channel>();
    Engine::Subscription free = channel->Subscribe(TypeParam::Action([] {}));
    Engine::Subscription member = channel->Subscribe(&owner, &Hearer::On);
    Engine::Subscriptions bag;
    bag.Add(channel->Subscribe(TypeParam::Action([] {})));

    channel.reset();
    EXPECT_FALSE(free.IsActive());
    EXPECT_FALSE(member.IsActive());
    // With the channel gone there is no entry to take off, so ending is a no-op for a single
    // subscription and for one held in a bag.
    free.Reset();
    bag.Clear();
    EXPECT_TRUE(bag.Empty());
    // `member` ends in its destructor, with the channel gone.
}

TYPED_TEST(ChannelSubscriptionTest, EndingOrAddingDuringARaiseFollowsTheUnregisteringRule) {
    // Three subscriptions, raised newest first: C, B, A. What one of them does while it is called, then the
    // first raise and the next one.
    using Channel = typename TestFixture::Channel;
    using Subs = std::map<std::string, Engine::Subscription>;
    // who names the subscription whose action runs does, once, during the first raise; first and
    // second are the call lists of the two raises.
    struct Case {
        const char* what;
        const char* who;
        std::function<void(Subs&, Engine::Subscriptions&, Channel&, Calls&)> does;
        Calls first;
        Calls second;
    };
    const Case cases[] = {
        {"C ends itself",
         "C",
         [](Subs& subs, auto&, auto&, auto&) { subs["C"].Reset(); },
         {"C", "B", "A"},
         {"B", "A"}},
        {"B ends C, already called",
         "B",
         [](Subs& subs, auto&, auto&, auto&) { subs["C"].Reset(); },
         {"C", "B", "A"},
         {"B", "A"}},
        {"C ends A, not yet called: skipped at once, as when unregistered",
         "C",
         [](Subs& subs, auto&, auto&, auto&) { subs["A"].Reset(); },
         {"C", "B"},
         {"C", "B"}},
        {"C clears a bag holding B",
         "C",
         [](Subs& subs, Engine::Subscriptions& bag, auto&, auto&) {
             // B leaves the map for the bag, and clearing the bag ends it before its turn, so the
             // raise goes from C straight to A.
             bag.Add(std::move(subs["B"]));
             bag.Clear();
         },
         {"C", "A"},
         {"C", "A"}},
        {"B subscribes D: D waits for the next raise",
         "B",
         [](Subs& subs, auto&, Channel& channel, Calls& calls) {
             // The result has to be stored: a dropped subscription would end at once and D would
             // never be heard. The raise in progress already has its actions, so D comes first in
             // the next one.
             subs["D"] = channel.Subscribe(TypeParam::Action([&calls] { calls.push_back("D"); }));
         },
         {"C", "B", "A"},
         {"D", "C", "B", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Channel channel;
        Calls calls;
        Subs subs;
        Engine::Subscriptions bag;
        // Keeps the change to the first raise. It is set before does runs, so the second raise
        // shows just the result; otherwise B would subscribe a new D again.
        bool done = false;
        const auto write = [&](const std::string& name) {
            // name is copied because write returns before the action is called. The rest is
            // captured by reference and belongs to this round of the loop, as does the channel
            // that calls the action.
            return TypeParam::Action([&, name] {
                calls.push_back(name);
                if (name == c.who && !done) {
                    done = true;
                    c.does(subs, bag, channel, calls);
                }
            });
        };
        for (const char* name : {"A", "B", "C"}) {
            subs[name] = channel.Subscribe(write(name));
        }
        TypeParam::Raise(channel);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        TypeParam::Raise(channel);
        EXPECT_EQ(calls, c.second);
    }
}

TYPED_TEST(ChannelSubscriptionTest, ABagHoldsChannelSubscriptionsBesideEventOnes) {
    using Hearer = typename TestFixture::Hearer;
    Hearer owner(this->calls_, "member");
    Engine::Event<> event;
    Engine::Subscriptions bag;
    bag.Add(this->channel.Subscribe(this->Write("free")));
    bag.Add(this->channel.Subscribe(&owner, &Hearer::On));
    bag.Add(this->channel.Subscribe(&owner, &Hearer::On));  // a duplicate: empty, so not kept
    bag.Add(event, [this] { this->calls_.push_back("event"); });
    // Four subscriptions are offered and the duplicate is empty, so three are kept: two on the
    // channel and one on the event.
    EXPECT_EQ(bag.Count(), 3u);
    event.Raise();
    // event was raised before the channel and writes to the same list, so its call comes first;
    // then follow the channel's two, newest first.
    EXPECT_EQ(this->RaiseAndTake(), (Calls{"event", "member", "free"}));

    // One clear ends subscriptions of both sources, leaving the channel and the event without
    // handlers.
    bag.Clear();
    event.Raise();
    EXPECT_TRUE(this->RaiseAndTake().empty());
    EXPECT_EQ(this->channel.actionCount(), 0u);
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace Tovu::Core::Events
