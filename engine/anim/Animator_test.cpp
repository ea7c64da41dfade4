/*
 * Drives an Animator through simulated frames and checks which state it stands in, how far its
 * time has run and which callbacks and events it raised. Most tests use the popup controller,
 * which the fixture stores as a resource before a test body runs; those that need another graph
 * parse their own JSON. Calls such as SetTrigger and Play only leave a request, and the next
 * harness tick acts on it, so the tests set something, tick, then look. Receiver and Recorder
 * write down what happened, and captured warnings and unhandled reports show how mistakes and
 * exceptions were dealt with.
 */
#include "engine/anim/Animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A popup's controller: it opens (0.5 s), idles in a loop, closes on a trigger, hides when "visible" goes
// false, and any state goes to "closed" once "count" passes 3.
constexpr const char* kPopupController = R"({
  "$type": "AnimatorController",
  "parameters": [
    {"name": "close", "type": "Trigger"},
    {"name": "unused", "type": "Trigger"},
    {"name": "visible", "type": "Bool", "default": true},
    {"name": "count", "type": "Int", "default": 0},
    {"name": "level", "type": "Float", "default": 0.5}
  ],
  "layers": [{
    "defaultState": "open",
    "states": [
      {"name": "open", "length": 0.5,
       "events": [{"time": 0.25, "function": "OnOpenHalf", "int": 7, "string": "half", "float": 1.5}],
       "transitions": [{"to": "idle", "exitTime": 1}]},
      {"name": "idle", "length": 1, "loop": true,
       "events": [{"time": 0.5, "function": "OnIdleBeat"}],
       "transitions": [
         {"to": "closing", "conditions": [{"parameter": "close", "mode": "If"}]},
         {"to": "hidden", "conditions": [{"parameter": "visible", "mode": "IfNot"}]},
         {"to": "loud", "conditions": [{"parameter": "level", "mode": "Greater", "threshold": 0.9}]}
       ]},
      {"name": "closing", "length": 0.25,
       "events": [{"time": 0.25, "function": "OnClosed"}],
       "transitions": [{"to": "closed", "exitTime": 1}]},
      {"name": "closed"},
      {"name": "hidden"},
      {"name": "loud"}
    ],
    "anyStateTransitions": [
      {"to": "closed", "conditions": [{"parameter": "count", "mode": "Greater", "threshold": 3}]}
    ]
  }]
})";

// Frames of 1/8 s: exact in binary, so event and exit times fall on known frames.
constexpr float kDt = 0.125f;

// Values copied out of an event when it fired, so a test can run many frames and check them
// afterwards. The frame number is added to show when the event came, not just that it came.
struct Fired {
    std::string function;
    std::int64_t frame;
    float normalizedTime;
    std::string stringParameter;
    int intParameter;
    float floatParameter;
};

// Listens for the three event names used by the popup controller. Adding it to the object also
// keeps the "no receiver" warning away, which matters to tests that count warnings.
class Receiver : public Behaviour, public AnimationEventReceiver {
public:
    Receiver() {
        for (const char* name : {"OnOpenHalf", "OnIdleBeat", "OnClosed"}) {
            OnAnimationEvent(name, [this](const AnimationEvent& e) {
                // Recorded before onEvent runs, so the entry is there even if that hook throws.
                // Nothing touches the receiver after the hook, which a test uses to destroy the
                // owning object.
                fired.push_back({e.functionName, Time::frameCount(), e.animatorStateInfo.normalizedTime,
                                 e.stringParameter, e.intParameter, e.floatParameter});
                if (onEvent) {
                    onEvent(e);
                }
            });
        }
    }
    std::vector<Fired> fired;
    // Optional hook for tests that misbehave inside an event; when it is empty the handler only
    // records.
    std::function<void(const AnimationEvent&)> onEvent;

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& f : fired) {
            out.push_back(f.function);
        }
        return out;
    }
};

// Writes enter and exit calls to a log that several recorders can share, so the order between
// different states shows up in one list. Times go through std::to_string, which prints six
// decimals: a start at a quarter of the clip reads "t=0.250000".
class Recorder : public StateMachineBehaviour {
public:
    Recorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        log_->push_back("enter " + label_ + " t=" + std::to_string(info.normalizedTime) +
                        " layer=" + std::to_string(layer));
    }
    // Counted instead of logged, so that the log holds only enters and exits and can be compared
    // as a whole.
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { log_->push_back("exit " + label_); }
    int updates = 0;

private:
    // Borrowed from the test, not owned.
    std::vector<std::string>* log_;
    std::string label_;
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { h.resources->Add("Animators/Popup.json", kPopupController); }

    // Loads the controller by path, so SetUp must have added the resource. The object is active
    // when the controller is set, which puts the animator in its default state at once. `object`
    // then points to the latest object made here, and tests use it to add receivers or to
    // deactivate or destroy it.
    Animator* MakeAnimator(const std::string& name = "Popup") {
        object = GameObject::Create(name, h.scene());
        Animator* a = object->AddComponent<Animator>();
        a->set_runtimeAnimatorController(AnimatorController::Load("Animators/Popup"));
        return a;
    }
    // Gives the full path, such as "Base Layer.open", since the popup's layer has no name of its
    // own.
    std::string State(Animator* a) { return a->GetCurrentStateName(0); }
    std::vector<std::string> Warnings() const { return h.log.Texts(LogType::Warning); }

    EngineHarness h;
    GameObject* object = nullptr;
};

// The state can be queried as soon as the controller is set, without a tick. Entering is a
// separate matter: state behaviours get their OnStateEnter only in the first update.
TEST_F(AnimatorTest, StandsInTheDefaultStateBeforeItsFirstUpdate) {
    Animator* a = MakeAnimator();
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("open"));
    EXPECT_TRUE(info.IsName("Base Layer.open"));
    EXPECT_FALSE(info.IsName("idle"));
    EXPECT_FALSE(info.IsName(""));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("open"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.open"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(info.loop);
}

TEST_F(AnimatorTest, StringToHashIsCrc32) {
    // The published check value of CRC-32 for this input. It is above the range of a positive int,
    // so the cast makes it negative; hashes must be compared for equality and not tested by sign.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_EQ(Animator::StringToHash("close"), Animator::StringToHash(std::string("close")));
    EXPECT_NE(Animator::StringToHash("close"), Animator::StringToHash("Close"));
}

// After frame 4 the clip has run 4 x 0.125 = 0.5 s, which is exactly its length, so the transition
// falls in that frame with nothing left over and idle starts at 0. The following frames each add
// 0.125 to idle, whose clip is 1 s long.
TEST_F(AnimatorTest, ExitTimeTransitionHappensOnTheFrameTheClipEnds) {
    Animator* a = MakeAnimator();
    // open is 0.5 s long: 4 frames of 1/8 s.
    std::vector<std::string> states;
    std::vector<float> times;
    for (int i = 0; i < 6; ++i) {
        h.Tick(kDt);
        states.push_back(State(a));
        times.push_back(a->GetCurrentAnimatorStateInfo(0).normalizedTime);
    }
    EXPECT_THAT(states, ElementsAre("Base Layer.open", "Base Layer.open", "Base Layer.open",
                                    "Base Layer.idle", "Base Layer.idle", "Base Layer.idle"));
    EXPECT_THAT(times, ElementsAre(0.25f, 0.5f, 0.75f, 0.f, 0.125f, 0.25f));
}

TEST_F(AnimatorTest, TriggerTakesEffectAtTheNextUpdateNotInsideSetTrigger) {
    Animator* a = MakeAnimator();
    // Four frames finish open and the fifth leaves idle at 0.125 s, clear of the entry frame.
    // Other tests start from this point too.
    h.RunFrames(5, kDt);
    ASSERT_EQ(State(a), "Base Layer.idle");
    a->SetTrigger("close");
    EXPECT_EQ(State(a), "Base Layer.idle");
    EXPECT_TRUE(a->IsTriggerSet("close"));
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.closing");
    EXPECT_FALSE(a->IsTriggerSet("close")) << "the transition consumes its trigger";
    // closing lasts 0.25 s: the trigger's frame ran its first half, the next frame ends it.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.closed");
    h.RunFrames(3, kDt);
    EXPECT_EQ(State(a), "Base Layer.closed");
}

// Sets the trigger from a component's Update instead of from the test body, to pin down the order
// of work within one frame. The flag is cleared first, so arming it once sets one trigger.
class TriggerInUpdate : public Behaviour {
public:
    Animator* animator = nullptr;
    bool armed = false;
    void Update() override {
        if (armed) {
            armed = false;
            animator->SetTrigger("close");
        }
    }
};

// A single tick is enough for the change, so the animator's step has to come after component
// Updates. If it came first, the state would still be idle here.
TEST_F(AnimatorTest, ATriggerSetInUpdateAppliesInTheSameFramesAnimatorStep) {
    Animator* a = MakeAnimator();
    auto* setter = object->AddComponent<TriggerInUpdate>();
    setter->animator = a;
    h.RunFrames(5, kDt);
    setter->armed = true;
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.closing");
}

// Open has no transition that uses "close", and a trigger nobody uses is not dropped at the end of
// a frame. It waits through three frames and is consumed as soon as idle can act on it.
TEST_F(AnimatorTest, ATriggerPersistsUntilATransitionUsesIt) {
    Animator* a = MakeAnimator();
    a->SetTrigger("close");  // nothing leaves "open" on it
    std::vector<std::string> states;
    for (int i = 0; i < 4; ++i) {
        h.Tick(kDt);
        states.push_back(State(a));
        if (i < 3) {
            EXPECT_TRUE(a->IsTriggerSet("close")) << "frame " << i + 1;
        }
    }
    // On frame 4 open ends, idle is entered and its trigger transition is taken in the same update.
    EXPECT_THAT(states,
                ElementsAre("Base Layer.open", "Base Layer.open", "Base Layer.open", "Base Layer.closing"));
    EXPECT_FALSE(a->IsTriggerSet("close"));
}

// Setting and resetting before a tick leaves no trace, whether the trigger is addressed by name or
// by hash. At the end, closing takes two frames of its 0.25 s and closed follows, and the trigger
// no transition used is still set.
TEST_F(AnimatorTest, ResetTriggerClearsAPendingTrigger) {
    Animator* a = MakeAnimator();
    h.RunFrames(5, kDt);
    a->SetTrigger("close");
    a->ResetTrigger("close");
    h.RunFrames(3, kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
    // By hash as well.
    a->SetTrigger(Animator::StringToHash("close"));
    a->ResetTrigger(Animator::StringToHash("close"));
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
    // An unused trigger stays set across frames and state changes.
    a->SetTrigger("unused");
    a->SetTrigger("close");
    h.RunFrames(4, kDt);
    EXPECT_EQ(State(a), "Base Layer.closed");
    EXPECT_TRUE(a->IsTriggerSet("unused"));
}

TEST_F(AnimatorTest, BoolIntAndFloatConditions) {
    Animator* a = MakeAnimator();
    h.RunFrames(5, kDt);
    a->SetFloat("level", 0.9f);  // Greater than 0.9 is needed
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
    a->SetBool("visible", false);
    EXPECT_FALSE(a->GetBool("visible"));
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.hidden");

    a->SetInteger("count", 3);
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.hidden");
    a->SetInteger("count", 4);
    EXPECT_EQ(a->GetInteger("count"), 4);
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.closed");
}

// The count stays above 3, so without the guard closed would be left and entered again on each
// update, and its time would start over. The entering frame and the five after it add up to 6 x
// 0.125 s in a clip of the default length of 1 s.
TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsOwnDestination) {
    Animator* a = MakeAnimator();
    std::vector<std::string> log;
    a->AddStateBehaviour<Recorder>("closed", &log, "closed");
    h.Tick(kDt);
    a->SetInteger("count", 10);
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.closed");
    h.RunFrames(5, kDt);
    EXPECT_EQ(log.size(), 1u) << "entered once, although the condition keeps holding";
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * kDt);
}

// The ranges exclude their start and include their end, so an event that falls on a frame boundary
// belongs to the earlier frame and is not repeated by the next. Idle begins at frame 4, so its
// beat at 0.5 s comes 4 frames later, and the next one 8 frames after that.
TEST_F(AnimatorTest, ClipEventsFireOnceEachOnTheRightFrame) {
    Animator* a = MakeAnimator();
    auto* r = object->AddComponent<Receiver>();
    h.RunFrames(20, kDt);
    // open: its event at 0.25 s is reached at the end of frame 2 (an event fires in the frame whose time
    // span (previous, now] holds it).
    // idle (entered at the end of frame 4): beat at 0.5 s of each 1 s loop -> frames 8 and 16.
    ASSERT_EQ(r->fired.size(), 3u);
    EXPECT_EQ(r->fired[0].function, "OnOpenHalf");
    EXPECT_EQ(r->fired[0].frame, 2);
    EXPECT_FLOAT_EQ(r->fired[0].normalizedTime, 0.5f);
    EXPECT_EQ(r->fired[0].stringParameter, "half");
    EXPECT_EQ(r->fired[0].intParameter, 7);
    EXPECT_FLOAT_EQ(r->fired[0].floatParameter, 1.5f);
    EXPECT_EQ(r->fired[1].function, "OnIdleBeat");
    EXPECT_EQ(r->fired[1].frame, 8);
    EXPECT_EQ(r->fired[2].frame, 16);
    EXPECT_FLOAT_EQ(r->fired[2].normalizedTime, 1.5f);
    // 20 frames less the 4 spent in open leave 16 x 0.125 = 2 s in idle, or two full loops.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f) << "grows past 1 on a loop";
    EXPECT_TRUE(Warnings().empty());
}

// One update must do the work of many small ones: the delta is spent piece by piece, and what a
// clip does not use passes on to the next state. The results must therefore match what short
// frames would give, with no beat lost and no state skipped.
TEST_F(AnimatorTest, ALargeDeltaCrossesEventsLoopsAndStatesInOrder) {
    Animator* a = MakeAnimator();
    auto* r = object->AddComponent<Receiver>();
    std::vector<std::string> log;
    a->AddStateBehaviour<Recorder>("open", &log, "open");
    a->AddStateBehaviour<Recorder>("idle", &log, "idle");
    // 3.75 s: open (0.5 s, its event at 0.25), then idle for 3.25 s: beats at 0.5, 1.5, 2.5.
    h.Tick(3.75f);
    EXPECT_THAT(r->Names(), ElementsAre("OnOpenHalf", "OnIdleBeat", "OnIdleBeat", "OnIdleBeat"));
    EXPECT_THAT(log,
                ElementsAre("enter open t=0.000000 layer=0", "exit open", "enter idle t=0.000000 layer=0"));
    EXPECT_EQ(State(a), "Base Layer.idle");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.25f);
    // The trigger then closes it; one long frame runs closing to its end, fires its event at the very end
    // and lands in closed with the rest of the delta.
    a->SetTrigger("close");
    // The trigger is taken at the start of the update. Closing uses 0.25 s, and its event at the
    // clip's very end still fires before the state is left. Closed gets the remaining 1 s, which
    // is one whole clip length.
    h.Tick(1.25f);
    EXPECT_THAT(r->Names(), ElementsAre("OnOpenHalf", "OnIdleBeat", "OnIdleBeat", "OnIdleBeat", "OnClosed"));
    EXPECT_EQ(State(a), "Base Layer.closed");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

// Six frames pass the event of open at frame 2 but stop short of idle's beat at frame 8, so
// exactly one warning is expected. The object has its own name here to show that the warning names
// its source.
TEST_F(AnimatorTest, AnEventWithoutAReceiverIsAWarningNotAFailure) {
    Animator* a = MakeAnimator("Lonely");
    h.RunFrames(6, kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("Lonely (Animator)"));
    EXPECT_THAT(warnings[0], HasSubstr("\"OnOpenHalf\""));
    EXPECT_THAT(warnings[0], HasSubstr("has no receiver"));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// A handler registered on the animator itself is enough to avoid the warning, even with no
// receiver component on the object.
TEST_F(AnimatorTest, AnimatorLevelHandlersCountAsReceivers) {
    Animator* a = MakeAnimator();
    std::vector<int> seen;
    const auto id = a->RegisterEventHandler("OnOpenHalf",
                                            [&](const AnimationEvent& e) { seen.push_back(e.intParameter); });
    h.RunFrames(4, kDt);
    EXPECT_THAT(seen, ElementsAre(7));
    EXPECT_TRUE(Warnings().empty());
    a->UnregisterEventHandler(id);
    // Runs the same clip again without the handler: the list does not grow, and the event is now
    // reported as having no receiver.
    a->Play("open");
    h.RunFrames(4, kDt);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Warnings().size(), 1u);
}

// The exception thrown at frame 2 must not stop the animator, which still goes on to idle at frame
// 4. The report names the receiver's type and the event, so the culprit can be found among several
// components.
TEST_F(AnimatorTest, AFailingReceiverIsReportedAndTheAnimatorGoesOn) {
    Animator* a = MakeAnimator();
    auto* r = object->AddComponent<Receiver>();
    r->onEvent = [](const AnimationEvent&) { throw InvalidOperationException("boom"); };
    h.RunFrames(6, kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
    const auto reports = h.UnhandledReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("Receiver.OnOpenHalf"));
    EXPECT_THAT(reports[0], HasSubstr("boom"));
}

// The handler destroys the animator while its update is still running and has later events to
// deliver. The update must notice this and stop without touching the destroyed object.
TEST_F(AnimatorTest, DestroyingTheObjectInsideAnEventStopsTheUpdate) {
    Animator* a = MakeAnimator();
    auto* r = object->AddComponent<Receiver>();
    // A weak handle, needed because `a` and `r` are raw pointers that must not be used once the
    // tick has destroyed the object.
    Ref<Animator> ref(a);
    r->onEvent = [this](const AnimationEvent&) { DestroyImmediate(object); };
    h.Tick(3.0f);  // would cross the open event and two idle beats
    EXPECT_FALSE(ref.IsAlive());
    h.RunFrames(3, kDt);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// Behaviours can be attached by short name or by full path. The log must show an exit directly
// before the next enter, so code that cleans up in OnStateExit has finished when the new state
// starts.
TEST_F(AnimatorTest, StateBehavioursExitTheOldStateBeforeEnteringTheNew) {
    Animator* a = MakeAnimator();
    std::vector<std::string> log;
    auto* open = a->AddStateBehaviour<Recorder>("open", &log, "open");
    auto* idle = a->AddStateBehaviour<Recorder>("Base Layer.idle", &log, "idle");
    a->AddStateBehaviour<Recorder>("closing", &log, "closing");
    EXPECT_TRUE(log.empty()) << "nothing is entered before the first update";
    h.Tick(kDt);
    EXPECT_THAT(log, ElementsAre("enter open t=0.000000 layer=0"));
    h.RunFrames(3, kDt);
    EXPECT_EQ(open->updates, 2) << "updated on frames 2 and 3, not on its entry frame nor its exit frame";
    // Frames 5 and 6 are idle's two plain updates. Frame 4 was its entry and frame 7 is its exit,
    // and neither counts.
    h.RunFrames(2, kDt);
    a->SetTrigger("close");
    h.Tick(kDt);
    EXPECT_THAT(log,
                ElementsAre("enter open t=0.000000 layer=0", "exit open", "enter idle t=0.000000 layer=0",
                            "exit idle", "enter closing t=0.000000 layer=0"));
    EXPECT_EQ(idle->updates, 2);
    // The single lookup gives the first match, here the one on open, though it is no longer the
    // current state.
    EXPECT_EQ(a->GetBehaviour<Recorder>(), open);
    EXPECT_EQ(a->GetBehaviours<Recorder>().size(), 3u);
}

// Fails in the enter callback, so the test can see whether the state change still goes through.
class Throwing : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        throw InvalidOperationException("enter");
    }
};

// The report holds the type and the callback name. Its count of one and the arrival in idle show
// that the failed enter is neither repeated nor allowed to hold the state back.
TEST_F(AnimatorTest, AFailingStateBehaviourIsReported) {
    Animator* a = MakeAnimator();
    a->AddStateBehaviour<Throwing>("open");
    h.RunFrames(5, kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
    const auto reports = h.UnhandledReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("Throwing.OnStateEnter"));
}

// A wrong state name is reported when the behaviour is attached. The recorder must then stay
// silent instead of being bound to some other state.
TEST_F(AnimatorTest, BehaviourOnAnUnknownStateWarns) {
    Animator* a = MakeAnimator();
    std::vector<std::string> log;
    a->AddStateBehaviour<Recorder>("nowhere", &log, "x");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("\"nowhere\""));
    h.RunFrames(3, kDt);
    EXPECT_TRUE(log.empty());
}

// Play only leaves a request: the state is unchanged until the tick. Unlike an any-state
// transition, it may lead to the state that is already playing, which is then exited and entered
// again.
TEST_F(AnimatorTest, PlayAppliesAtTheNextUpdateAndReentersTheState) {
    Animator* a = MakeAnimator();
    // Only here to take OnOpenHalf; otherwise its missing-receiver warning would spoil the count
    // of one at the end.
    object->AddComponent<Receiver>();
    std::vector<std::string> log;
    a->AddStateBehaviour<Recorder>("closing", &log, "closing");
    h.RunFrames(5, kDt);
    a->Play("closing", 0, 0.25f);
    EXPECT_EQ(State(a), "Base Layer.idle");
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.closing");
    // The start offset is a fraction of the clip and the frame is added on top: 0.25 + 0.125 /
    // 0.25 = 0.75.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    a->Play("Base Layer.closing");
    // A tick of zero applies the request without moving time.
    h.Tick(0);
    EXPECT_THAT(log, ElementsAre("enter closing t=0.250000 layer=0", "exit closing",
                                 "enter closing t=0.000000 layer=0"));
    a->Play("nowhere");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("could not be found"));
}

// At speed 2 a frame counts for 0.25 s, half of the 0.5 s clip. At speed 0 the time stands still
// and keeps its value.
TEST_F(AnimatorTest, SpeedScalesTime) {
    Animator* a = MakeAnimator();
    a->set_speed(2);
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->set_speed(0);
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

// With a time scale of 0 the frame contributes nothing in the default mode. In unscaled mode the
// same 0.125 s counts in full, which is a quarter of the clip.
TEST_F(AnimatorTest, GameTimeScaleAppliesUnlessUnscaled) {
    Animator* a = MakeAnimator();
    Time::set_timeScale(0);
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    a->set_updateMode(AnimatorUpdateMode::UnscaledTime);
    h.Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

// Turning the animator off does not reset what it shows; turning it on again does, and at once,
// without a tick. The false value of "visible" is gone as well, or idle would later have led to
// hidden.
TEST_F(AnimatorTest, DisablingStopsItAndEnablingStartsOverUnlessStateIsKept) {
    Animator* a = MakeAnimator();
    h.RunFrames(5, kDt);
    a->SetBool("visible", false);
    a->set_enabled(false);
    h.RunFrames(3, kDt);
    EXPECT_EQ(State(a), "Base Layer.idle") << "a disabled animator does not update";
    a->set_enabled(true);
    EXPECT_EQ(State(a), "Base Layer.open");
    EXPECT_TRUE(a->GetBool("visible")) << "parameters back to their defaults";

    a->set_keepAnimatorStateOnDisable(true);
    // Brings the animator to idle at 0.125 s again. This time the whole object is switched off and
    // on, and with the keep flag set both the state and its time survive.
    h.RunFrames(5, kDt);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(State(a), "Base Layer.idle");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
}

// The object is inactive before the animator is added, so the count is set before the first
// enable. If that enable reset the parameters to their defaults as a later one does, the count
// would be 0 and the any-state transition to closed would not be taken.
TEST_F(AnimatorTest, ParametersSetBeforeTheFirstEnableAreKept) {
    auto* go = GameObject::Create("Late", h.scene());
    go->SetActive(false);
    Animator* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(AnimatorController::Load("Animators/Popup"));
    a->SetInteger("count", 5);
    go->SetActive(true);
    h.Tick(kDt);
    EXPECT_EQ(a->GetCurrentStateName(0), "Base Layer.closed");
}

// Four wrong calls give four warnings, for reads as well as writes. A failed read returns a
// neutral value: GetInteger on the Bool "visible" gives 0, although its default is true.
TEST_F(AnimatorTest, ParameterMistakesWarnAndChangeNothing) {
    Animator* a = MakeAnimator();
    a->SetTrigger("nope");
    a->SetBool("close", true);  // a trigger, not a bool
    EXPECT_FALSE(a->GetBool("nope"));
    EXPECT_EQ(a->GetInteger("visible"), 0);
    // Taken before the frames below, because running through open without a receiver adds a
    // warning of its own.
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_THAT(warnings[0], HasSubstr("parameter \"nope\" does not exist"));
    EXPECT_THAT(warnings[1], HasSubstr("\"close\" is a Trigger, not a Bool"));
    // Had SetBool wrongly set the trigger "close", the animator would have gone on from idle to
    // closing in frame 4.
    h.RunFrames(6, kDt);
    EXPECT_EQ(State(a), "Base Layer.idle");
}

// The indices follow the order in the controller's JSON. The valid range ends at 4, and asking for
// 5 throws instead of returning a dummy entry.
TEST_F(AnimatorTest, ParametersListNamesAndTypes) {
    Animator* a = MakeAnimator();
    ASSERT_EQ(a->parameterCount(), 5);
    EXPECT_EQ(a->GetParameter(0).name, "close");
    EXPECT_EQ(a->GetParameter(0).type, AnimatorControllerParameterType::Trigger);
    EXPECT_EQ(a->GetParameter(2).type, AnimatorControllerParameterType::Bool);
    EXPECT_TRUE(a->GetParameter(2).defaultBool);
    EXPECT_EQ(a->GetParameter(4).nameHash, Animator::StringToHash("level"));
    EXPECT_THROW(a->GetParameter(5), IndexOutOfRangeException);
    // Resetting every trigger the way callers do it: over the parameter list.
    a->SetTrigger("close");
    a->SetTrigger("unused");
    for (const auto& p : a->parameters()) {
        if (p.type == AnimatorControllerParameterType::Trigger) {
            a->ResetTrigger(p.nameHash);
        }
    }
    EXPECT_FALSE(a->IsTriggerSet("close"));
    EXPECT_FALSE(a->IsTriggerSet("unused"));
}

// Having no controller is a usable state: queries give empty results with a hash of 0 instead of
// throwing, and only the attempt to set a trigger warns. Updates must pass quietly too.
TEST_F(AnimatorTest, WithoutAControllerItIsInertAndSays) {
    auto* go = GameObject::Create("Bare", h.scene());
    Animator* a = go->AddComponent<Animator>();
    EXPECT_FALSE(a->isInitialized());
    EXPECT_EQ(a->parameterCount(), 0);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("open"));
    a->SetTrigger("close");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], HasSubstr("no controller"));
    h.RunFrames(2, kDt);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

// Asking for state info by a bad index throws, whereas looking up an unknown layer name is an
// ordinary miss that gives -1.
TEST_F(AnimatorTest, BadLayerIndexThrows) {
    Animator* a = MakeAnimator();
    EXPECT_THROW(a->GetCurrentAnimatorStateInfo(1), ArgumentOutOfRangeException);
    EXPECT_THROW(a->GetCurrentAnimatorStateInfo(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(a->GetLayerName(0), "Base Layer");
    EXPECT_EQ(a->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(a->GetLayerIndex("Other"), -1);
}

// The layers share parameters but keep their own state and time. In two frames blink uses up its
// 0.25 s and moves to stare, while the first layer loops on; the trigger then changes the first
// layer only.
TEST_F(AnimatorTest, LayersRunIndependently) {
    auto controller = AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "go", "type": "Trigger"}],
      "layers": [
        {"states": [{"name": "a", "loop": true}, {"name": "b"}],
         "anyStateTransitions": [{"to": "b", "conditions": [{"parameter": "go", "mode": "If"}]}]},
        {"name": "Face", "states": [{"name": "blink", "length": 0.25, "transitions": [{"to": "stare", "exitTime": 1}]},
                                    {"name": "stare", "loop": true}]}
      ]})");
    auto* go = GameObject::Create("Two", h.scene());
    Animator* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(controller);
    ASSERT_EQ(a->layerCount(), 2);
    h.RunFrames(2, kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Face.stare"));
    // A full path has to match the layer as well, so the same state name under another layer is
    // rejected.
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("Base Layer.stare"));
    a->SetTrigger("go");
    h.Tick(kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("stare"));
    a->Play("blink");  // found in the second layer only
    h.Tick(0);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("blink"));
}

// On a loop the exit time opens a window that runs from that point to the end of the loop, once
// per loop. The conditions are tested inside the window and not only at the moment it opens. Spin
// has the default length of 1 s, so normalized time and seconds are the same number here.
TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopComesRoundEveryLoop) {
    auto controller = AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "ready", "type": "Bool"}],
      "layers": [{"states": [
        {"name": "spin", "loop": true,
         "transitions": [{"to": "stop", "exitTime": 0.5, "conditions": [{"parameter": "ready", "mode": "If"}]}]},
        {"name": "stop"}]}]})");
    auto* go = GameObject::Create("Spinner", h.scene());
    Animator* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(controller);
    h.RunFrames(6, kDt);  // t = 0.75: past this loop's exit time
    a->SetBool("ready", true);
    h.Tick(kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("stop"))
        << "the window stays open to the loop's end";

    // Play restarts spin from 0 on the first of the nine frames, so the loop windows are counted
    // afresh from there.
    a->Play("spin");
    a->SetBool("ready", false);
    h.RunFrames(9, kDt);  // t = 1.125: the first loop's window passed unused
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("spin"));
    a->SetBool("ready", true);
    h.Tick(kDt);  // 1.25: this loop's window has not opened yet
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("spin"));
    h.Tick(0.5f);  // crosses 1.5: taken exactly there, the rest (0.25 s) goes to "stop"
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("stop"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

// The two states lead to each other whenever "on" is true, so without a limit a single update
// would never finish.
TEST_F(AnimatorTest, ARingOfTrueConditionsStopsAfterTheTransitionLimit) {
    auto controller = AnimatorController::FromJsonText(R"({
      "parameters": [{"name": "on", "type": "Bool", "default": true}],
      "layers": [{"states": [
        {"name": "a", "transitions": [{"to": "b", "conditions": [{"parameter": "on", "mode": "If"}]}]},
        {"name": "b", "transitions": [{"to": "a", "conditions": [{"parameter": "on", "mode": "If"}]}]}]}]})");
    auto* go = GameObject::Create("Ring", h.scene());
    Animator* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(controller);
    std::vector<std::string> log;
    // Recording only one of the two states gives one entry per transition: leaving "a" logs an
    // exit, coming back logs an enter. That is why the limit is added once to the first entry and
    // not twice.
    a->AddStateBehaviour<Recorder>("a", &log, "a");
    h.Tick(kDt);
    // The default entry, then kMaxTransitionsPerUpdate transitions (each an exit and an enter).
    EXPECT_EQ(log.size(), 1u + Animator::kMaxTransitionsPerUpdate);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, kDt)
        << "the rest of the frame is spent";
}

// A state behaviour type that controllers name, with a setting read from the controller.
class Tagged : public StateMachineBehaviour {
public:
    std::string label;
    int entered = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
    // Names the fields that can be filled from the JSON object in the controller. The entry
    // counter is left out, so it starts at 0 in each instance.
    TOVU_JSON_RECORD(Tagged, (label))
};

TEST_F(AnimatorTest, ControllerNamedBehavioursAreMadeForEachAnimator) {
    // Registered before any animator gets the controller, because the behaviours are made at that
    // moment, from the type names in the JSON.
    StateMachineBehaviour::RegisterType<Tagged>("Tagged");
    auto controller = AnimatorController::FromJsonText(R"({
      "layers": [{"states": [
        {"name": "idle", "behaviours": [{"type": "Tagged", "label": "first"}, "Tagged", "Missing"]}]}]})");
    // Both animators share one controller object but must each get behaviours of their own;
    // otherwise the entry counts and labels would mix.
    auto* go1 = GameObject::Create("One", h.scene());
    auto* go2 = GameObject::Create("Two", h.scene());
    Animator* a1 = go1->AddComponent<Animator>();
    Animator* a2 = go2->AddComponent<Animator>();
    a1->set_runtimeAnimatorController(controller);
    a2->set_runtimeAnimatorController(controller);
    const auto t1 = a1->GetBehaviours<Tagged>();
    const auto t2 = a2->GetBehaviours<Tagged>();
    // Two of the three listed entries can be made. The unknown type is skipped without blocking
    // the others.
    ASSERT_EQ(t1.size(), 2u);
    ASSERT_EQ(t2.size(), 2u);
    EXPECT_NE(t1[0], t2[0]);
    EXPECT_EQ(t1[0]->label, "first");
    // Written as a bare type name in the JSON, with no object to take settings from, so the label
    // keeps its default.
    EXPECT_EQ(t1[1]->label, "");
    const auto errors = h.log.Texts(LogType::Error);
    // One error for each animator, since the list is worked through again whenever behaviours are
    // made.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("no state behaviour type \"Missing\""));
    h.Tick(kDt);
    EXPECT_EQ(t1[0]->entered, 1);
    EXPECT_EQ(t2[1]->entered, 1);
    // The registry is reached through static functions and outlives this test's objects, so the
    // type is taken out again.
    StateMachineBehaviour::UnregisterType("Tagged");
}

// Replaces the animator's controller from inside one of that controller's own callbacks. The write
// after the swap uses this very object, so it would touch freed memory if the swap destroyed the
// old behaviours at once.
class SwapsController : public StateMachineBehaviour {
public:
    std::shared_ptr<AnimatorController> next;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.set_runtimeAnimatorController(next);
        swapped = true;  // this object outlives the swap until the next update
    }
    bool swapped = false;
};

TEST_F(AnimatorTest, ReplacingTheControllerInsideACallbackIsSafe) {
    // Registers a factory instead of a type, because the behaviour needs its next controller
    // filled in before use. The JSON value is ignored.
    StateMachineBehaviour::RegisterType("Swaps", [this](const JsonValue&) {
        auto b = std::make_unique<SwapsController>();
        b->next = AnimatorController::Load("Animators/Popup");
        return b;
    });
    auto first = AnimatorController::FromJsonText(
        R"({"layers": [{"states": [{"name": "s", "behaviours": ["Swaps"]}]}]})");
    auto* go = GameObject::Create("Swap", h.scene());
    Animator* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController(first);
    // Enters "s", whose behaviour swaps the controller during that update. Afterwards the animator
    // must stand in the new controller's default state and not go on with the old graph.
    h.Tick(kDt);
    EXPECT_EQ(a->GetCurrentStateName(0), "Base Layer.open");
    // Four more frames cover the 0.5 s of open, which shows that the new controller really runs
    // and is not merely installed.
    h.RunFrames(4, kDt);
    EXPECT_EQ(a->GetCurrentStateName(0), "Base Layer.idle");
    StateMachineBehaviour::UnregisterType("Swaps");
}

}  // namespace
}  // namespace Tovu::Engine
