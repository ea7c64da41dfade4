/*
 * Runs FeatureTransitionAnimation on small animator controllers written as JSON, to pin down when
 * and how often the switch action runs and how the promises end. The parameterized test takes each
 * controller through the normal flow: wait for the hold, hand over the action, wait for the end.
 * The remaining tests cover an action that throws, an object destroyed on the way and a missing
 * animator.
 */
#include "flow/transitions/FeatureTransitionAnimation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::Transitions {
namespace {

using Engine::Animator;
using Engine::Promise;

// Every controller holds in "hold" until "continue", plays "exit" and ends in "end"; they differ in where the
// clips announce the switch point.
constexpr const char* kWithEvent = R"({
  "parameters": [{"name": "continue", "type": "Trigger"}],
  "layers": [{"defaultState": "hold", "states": [
    {"name": "hold", "loop": true,
     "transitions": [{"to": "exit", "conditions": [{"parameter": "continue", "mode": "If"}]}]},
    {"name": "exit", "length": 0.5, "events": [{"time": 0.2, "function": "OnTransitionReady"}],
     "transitions": [{"to": "end", "exitTime": 1}]},
    {"name": "end", "loop": true}]}]
})";
// With no event in its clips, the action is left to the end-state callback, when the animator has
// already entered "end".
constexpr const char* kWithoutEvent = R"({
  "parameters": [{"name": "continue", "type": "Trigger"}],
  "layers": [{"defaultState": "hold", "states": [
    {"name": "hold", "loop": true,
     "transitions": [{"to": "exit", "conditions": [{"parameter": "continue", "mode": "If"}]}]},
    {"name": "exit", "length": 0.5, "transitions": [{"to": "end", "exitTime": 1}]},
    {"name": "end", "loop": true}]}]
})";
// The hold announces the switch point on every loop, before any action was handed over.
constexpr const char* kEventWhileHolding = R"({
  "parameters": [{"name": "continue", "type": "Trigger"}],
  "layers": [{"defaultState": "hold", "states": [
    {"name": "hold", "loop": true, "length": 0.25, "events": [{"time": 0.1, "function": "OnTransitionReady"}],
     "transitions": [{"to": "exit", "conditions": [{"parameter": "continue", "mode": "If"}]}]},
    {"name": "exit", "length": 0.5, "events": [{"time": 0.2, "function": "OnTransitionReady"}],
     "transitions": [{"to": "end", "exitTime": 1}]},
    {"name": "end", "loop": true}]}]
})";
// The exit loops three times, announcing the switch point on each pass.
constexpr const char* kEventRepeats = R"({
  "parameters": [{"name": "continue", "type": "Trigger"}],
  "layers": [{"defaultState": "hold", "states": [
    {"name": "hold", "loop": true,
     "transitions": [{"to": "exit", "conditions": [{"parameter": "continue", "mode": "If"}]}]},
    {"name": "exit", "length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "OnTransitionReady"}],
     "transitions": [{"to": "end", "exitTime": 3}]},
    {"name": "end", "loop": true}]}]
})";

class FeatureTransitionAnimationTest : public Testing::TransitionsTest {
protected:
    // Fills in by hand what a template would set. The trigger and state names have to match those
    // in the JSON controllers, as the waits are given these names.
    FeatureTransitionAnimation* Make(const char* controller) {
        Animator* animator = MakeAnimator("LoadAnimation", controller);
        auto* animation = animator->gameObject()->AddComponent<FeatureTransitionAnimation>();
        animation->animator = Engine::Ref<Animator>(animator);
        animation->continueTrigger = "continue";
        animation->holdState = "hold";
        animation->endState = "end";
        return animation;
    }
};

struct SwitchCase {
    const char* name;
    const char* controller;
    // The state the animator stands in when the action runs.
    const char* switchState;
};
std::ostream& operator<<(std::ostream& out, const SwitchCase& c) {
    return out << c.name;
}

class SwitchActionTest : public FeatureTransitionAnimationTest,
                         public ::testing::WithParamInterface<SwitchCase> {};

// The action and the promise callback write to one list, so a single comparison checks the count,
// the order and the state in which the switch happened. For kWithEvent the list must read "Base
// Layer.exit", "resolved".
TEST_P(SwitchActionTest, RunsTheSwitchActionExactlyOnceBeforeThePromiseResolves) {
    FeatureTransitionAnimation* animation = Make(GetParam().controller);
    Promise<> holding = animation->EntryAnimation();
    ASSERT_TRUE(h.RunUntil([&] { return !holding.IsPending(); }, 2));
    ASSERT_TRUE(holding.IsResolved());
    // 0.6 seconds cover two full passes of the 0.25 second hold in kEventWhileHolding, so its
    // event has fired while transitionAction was still empty and RunTransitionAction returned
    // false.
    h.RunFor(0.6);  // a looping hold has announced its switch point meanwhile

    std::vector<std::string> seen;
    Promise<> ended = animation->ContinueAnimation([&] { seen.push_back(State(animation->animator.Get())); });
    ended.Then([&] { seen.push_back("resolved"); });
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(h.RunUntil([&] { return !ended.IsPending(); }, 3));
    // Goes on past the end so that a second, late run of the action would show up in the list.
    h.RunFor(1);

    EXPECT_TRUE(ended.IsResolved()) << Failure(ended);
    EXPECT_EQ(seen,
              (std::vector<std::string>{std::string("Base Layer.") + GetParam().switchState, "resolved"}));
    EXPECT_TRUE(animation->didTransition);
    EXPECT_TRUE(failures.empty());
}

// In kEventRepeats the exit is 0.2 seconds long and is left at exitTime 3, so the event fires on
// three passes and the later ones find didTransition set.
INSTANTIATE_TEST_SUITE_P(
    Clips, SwitchActionTest,
    ::testing::Values(SwitchCase{"AtTheEventWhenTheClipHasOne", kWithEvent, "exit"},
                      SwitchCase{"AtTheEndStateWhenTheClipHasNone", kWithoutEvent, "end"},
                      SwitchCase{"IgnoringAnEventBeforeTheActionWasHandedOver", kEventWhileHolding, "exit"},
                      SwitchCase{"OnceWhenTheEventComesAgain", kEventRepeats, "exit"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(FeatureTransitionAnimationTest, AFailingActionAtTheEventRejectsThePromiseAtTheEnd) {
    FeatureTransitionAnimation* animation = Make(kWithEvent);
    h.RunFor(0.1);
    Promise<> ended =
        animation->ContinueAnimation([] { throw std::runtime_error("the feature did not enter"); });
    // The action throws at the event in the exit clip, but the failure is kept and the promise
    // stays pending until the end state, which the last check confirms.
    ASSERT_TRUE(h.RunUntil([&] { return !ended.IsPending(); }, 3));
    EXPECT_NE(Failure(ended).find("the feature did not enter"), std::string::npos) << Failure(ended);
    EXPECT_EQ(State(animation->animator.Get()), "Base Layer.end");
}

TEST_F(FeatureTransitionAnimationTest, AnAnimationDestroyedBeforeItsEndRejectsAndNeverSwitches) {
    FeatureTransitionAnimation* animation = Make(kWithoutEvent);
    h.RunFor(0.1);
    int switches = 0;
    Promise<> ended = animation->ContinueAnimation([&] { ++switches; });
    // This controller has no event, so the action could run only from the end-state callback;
    // destroying the object abandons that wait first, and the extra second shows that no late
    // switch follows.
    Engine::DestroyImmediate(animation->gameObject());
    EXPECT_TRUE(ended.IsRejected());
    h.RunFor(1);
    EXPECT_EQ(switches, 0);
}

TEST_F(FeatureTransitionAnimationTest, WithoutAnAnimatorBothWaitsAreRejected) {
    FeatureTransitionAnimation* animation = Make(kWithoutEvent);
    // Require throws on the empty reference inside the try blocks, so both calls hand back a
    // rejected promise instead of throwing.
    animation->animator.Reset();
    int switches = 0;
    EXPECT_TRUE(RejectedWith<Engine::NullReferenceError>(animation->EntryAnimation()));
    EXPECT_TRUE(RejectedWith<Engine::NullReferenceError>(animation->ContinueAnimation([&] { ++switches; })));
    EXPECT_EQ(switches, 0);
}

}  // namespace
}  // namespace Tovu::Transitions
