#include "core/events/GameEvent.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "core/logger/TovuLogger.h"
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
        calls->push_back(name);
        if (during) {
            during();
        }
    }
    std::string ListenerText() const override { return name; }

    std::string name;
    Calls* calls;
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
    void OnArg(const std::any& a) { calls->push_back("arg " + std::to_string(std::any_cast<int>(a))); }
    void Kill() { MarkDead(); }
    Calls* calls;
};

class GameEventTest : public testing::Test {
protected:
    void SetUp() override {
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
             c.during = [&] { ch.UnregisterListener(&c); };
         },
         {"C", "B", "A"},
         {"B", "A"}},
        {"C unregisters A, not yet called",
         [](GameEvent& ch, Recorder& a, Recorder&, Recorder& c, Calls&) {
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
             c.during = [&] { ch.RegisterListener(&a); };
         },
         {"C", "B", "A"},
         {"C", "B", "A"}},
        {"A unregisters and re-registers B: B waits for the next raise",
         [](GameEvent& ch, Recorder& a, Recorder& b, Recorder&, Calls&) {
             a.during = [&] {
                 ch.UnregisterListener(&b);
                 ch.RegisterListener(&b);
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
        a.during = b.during = cc.during = nullptr;
        channel.Raise();
        EXPECT_EQ(calls, c.second) << c.what;
    }
}

TEST_F(GameEventTest, ListenerRegisteredDuringARaiseHearsTheNextOne) {
    Recorder a("A", calls_), late("late", calls_);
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
    channel.RegisterListener([&] {
        calls.push_back("second");
        channel.UnregisterListener(first);
    });
    channel.Raise();
    EXPECT_EQ(calls, Calls{"second"});
}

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
    channel_.RegisterListener(&owner, &Owner::OnOther);
    EXPECT_EQ(channel_.actionCount(), 2u);
    ASSERT_EQ(crash_->lines().size(), 1u);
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
    owner.Kill();
    channel_.Raise();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(channel_.actionCount(), 0u);
}

TEST_F(GameEventTest, RaisingAgainFromAHandlerUsesItsOwnSnapshot) {
    Recorder a("A", calls_), b("B", calls_);
    int depth = 0;
    b.during = [&] {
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
    EXPECT_THROW(channel_.RegisterListener(static_cast<IGameEventListener*>(nullptr)),
                 Engine::ArgumentNullException);
    EXPECT_THROW(channel_.RegisterListener(GameEvent::Action()), Engine::ArgumentNullException);
    EXPECT_EQ(channel_.listenerCount() + channel_.actionCount(), 0u);
}

TEST_F(GameEventTest, ArgumentChannelHandsTheArgumentOnUnchanged) {
    GameEventArg channel;
    ArgRecorder listener;
    Owner owner(calls_);
    std::vector<std::any> actionSeen;
    channel.RegisterListener([&](const std::any& a) { actionSeen.push_back(a); });
    channel.RegisterListener(&listener);
    channel.RegisterListener(&owner, &Owner::OnArg);
    channel.Raise(7);
    channel.UnregisterListener(&owner, &Owner::OnArg);
    channel.Raise("Spin");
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

}  // namespace
}  // namespace Tovu::Core::Events
