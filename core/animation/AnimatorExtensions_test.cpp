/*
 * Drives state waits on a real animator inside an engine harness and checks when and how each wait
 * settles. The fixture builds one object whose animator runs the controller below; a test starts a
 * wait, usually passes its promise to Track, steps frames through the harness and reads the
 * outcome that Track's handlers filled in. The expectations rest on two orders. Handlers run
 * inside the call that settles a promise, so some results can be read without a tick. Within a
 * frame, routines run before animators, so a wait sees a new state one frame after the animator
 * enters it.
 */
#include "core/animation/AnimatorExtensions.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/AnimatorListener.h"
#include "core/animation/AnimatorWaitCancelledException.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Promise.h"
#include "engine/device/Console.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::Core::Animations {
namespace {

using Engine::Animator;
using Engine::GameObject;
using Engine::Promise;

// A popup's close animation: "idle" until "close", 0.25 s of "closing", then "closed". "other" leads to a
// state the tests never wait for.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "close", "type": "Trigger"},
    {"name": "other", "type": "Trigger"},
    {"name": "spare", "type": "Trigger"},
    {"name": "flag", "type": "Bool"}
  ],
  "layers": [{
    "defaultState": "idle",
    "states": [
      {"name": "idle", "loop": true, "transitions": [
        {"to": "closing", "conditions": [{"parameter": "close", "mode": "If"}]},
        {"to": "elsewhere", "conditions": [{"parameter": "other", "mode": "If"}]}]},
      {"name": "closing", "length": 0.25, "transitions": [{"to": "closed", "exitTime": 1}]},
      {"name": "closed", "loop": true},
      {"name": "elsewhere", "loop": true}
    ]
  }]
})";

// Two ticks make up the 0.25 s of "closing". Both numbers are exact in binary floating point, so
// the state ends on a frame boundary with no rounding.
constexpr float kDt = 0.125f;

// Where a promise stands, seen from its handlers.
struct Outcome {
    bool resolved = false;
    std::exception_ptr failure;
    // Stays -1 until a handler runs, so a wait that has not settled can't be taken for one that
    // settled in frame 0.
    std::int64_t frame = -1;
};

// The handlers share the outcome, so a wait still pending when the test ends (and cancelled as the engine
// goes) writes to memory that is still there.
std::shared_ptr<Outcome> Track(const Promise<>& p) {
    auto out = std::make_shared<Outcome>();
    // Catch is chained on the promise that Then returns, so a rejection of p passes by the first
    // handler and lands in the second. When p has already settled, the handlers run here and the
    // outcome is filled in before Track returns.
    p.Then([out] {
         out->resolved = true;
         out->frame = Engine::Time::frameCount();
     }).Catch([out](const std::exception_ptr& e) {
        out->failure = e;
        out->frame = Engine::Time::frameCount();
    });
    return out;
}

class AnimatorWaitTest : public ::testing::Test {
protected:
    AnimatorWaitTest() {
        // Collects errors that reached no handler. Tests that leave a promise without a Catch
        // expect this list to stay empty, which shows that a cancelled wait is not reported as an
        // unhandled error.
        Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                failures.push_back(where + ": " + Engine::DescribeException(e));
            });
    }

    // Leaves the created object in `object` for tests that deactivate or destroy it; a second call
    // in the same test would replace that pointer.
    Animator* MakeAnimator(const std::string& name = "Popup") {
        object = GameObject::Create(name, h.scene());
        Animator* a = object->AddComponent<Animator>();
        a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        return a;
    }
    // Gives the full path on the first layer, such as "Base Layer.idle", so expectations need the
    // layer prefix.
    static std::string State(Animator* a) { return a->GetCurrentStateName(0); }

    Engine::EngineHarness h;
    GameObject* object = nullptr;
    std::vector<std::string> failures;
};

TEST_F(AnimatorWaitTest, AStateTheAnimatorStandsInResolvesBeforeTheCallReturns) {
    Animator* a = MakeAnimator();
    // No frame has been ticked yet: the default state already counts as current, and the wait
    // makes its first check inside the call.
    auto out = Track(AnimatorExtensions::WaitForState(a, "idle"));
    EXPECT_TRUE(out->resolved);
    auto byPath = Track(AnimatorExtensions::WaitForState(a, "Base Layer.idle"));
    EXPECT_TRUE(byPath->resolved) << "the full path names the state too";
    // The second wait found the listener that the first one had added and used it again.
    EXPECT_EQ(object->GetComponents<AnimatorListener>().size(), 1u) << "one listener per animator object";
}

TEST_F(AnimatorWaitTest, AWaitResolvesInTheRoutineStepAfterTheAnimatorReachedTheState) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);  // frame 1: the animator enters idle
    auto out = Track(AnimatorExtensions::WaitForState(a, "closed"));
    a->SetTrigger("close");
    // Sampled after each tick, so index 0 belongs to frame 2 and index 2 to frame 4, the first one
    // with the wait resolved.
    std::vector<std::string> states;
    std::vector<bool> resolved;
    for (int i = 0; i < 4; ++i) {
        h.Tick(kDt);
        states.push_back(State(a));
        resolved.push_back(out->resolved);
    }
    // Frame 2 goes to closing, frame 3 ends closing (0.25 s) and enters closed; routines run before the
    // animators, so the wait sees closed in frame 4.
    EXPECT_EQ(states, (std::vector<std::string>{"Base Layer.closing", "Base Layer.closed",
                                                "Base Layer.closed", "Base Layer.closed"}));
    EXPECT_EQ(resolved, (std::vector<bool>{false, false, true, true}));
    // Recorded inside the handler, so it shows that the wait settled during frame 4 itself.
    EXPECT_EQ(out->frame, 4);
    EXPECT_FALSE(out->failure);
}

TEST_F(AnimatorWaitTest, ANewWaitOnTheSameObjectCancelsTheEarlierOneInsteadOfLeavingItPending) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);
    bool firstContinuationRan = false;
    // Has a Then but no Catch. The next wait replaces this one, and the cancellation must neither
    // run the handler nor turn up in `failures`.
    AnimatorExtensions::WaitForState(a, "elsewhere").Then([&] { firstContinuationRan = true; });
    auto first = Track(AnimatorExtensions::WaitForState(a, "elsewhere"));
    auto second = Track(AnimatorExtensions::WaitForState(a, "closed"));
    // No tick is needed: starting `second` rejected `first` within the same call.
    EXPECT_TRUE(Engine::IsException<AnimatorWaitCancelledException>(first->failure));
    // The failure also matches the general cancellation type, so code that handles only that type
    // catches it too.
    EXPECT_TRUE(Engine::IsException<Engine::OperationCanceledException>(first->failure));
    a->SetTrigger("close");
    // The first of these frames takes the trigger, the second enters "closed" and the third lets
    // the wait see it; the fourth is spare.
    h.RunFrames(4, kDt);
    EXPECT_TRUE(second->resolved);
    a->SetTrigger("other");  // never taken from closed; nothing else may settle
    h.RunFrames(4, kDt);
    EXPECT_FALSE(first->resolved);
    EXPECT_FALSE(firstContinuationRan);
    EXPECT_TRUE(failures.empty());
}

TEST_F(AnimatorWaitTest,
       AWaitThatNeverFinishesIsCancelledWhenItsObjectIsDestroyedAndReleasesItsContinuation) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);
    // Once `sentinel` is reset below, the handler's copy is the only owner, so `watch` expires
    // exactly when the promise lets go of that handler.
    auto sentinel = std::make_shared<int>(7);
    std::weak_ptr<int> watch = sentinel;
    Promise<> wait = AnimatorExtensions::WaitForState(a, "closed");
    wait.Then([sentinel] { ++*sentinel; });
    sentinel.reset();
    auto out = Track(wait);
    // Drops the test's own handle, so the test is not what keeps the handlers alive.
    wait = Promise<>();
    // 20 ticks are 2.5 s, ten times the length of "closing". No trigger is set, so the animator
    // stays in "idle" throughout.
    h.RunFrames(20, kDt);
    EXPECT_FALSE(out->resolved);
    EXPECT_FALSE(out->failure) << "no time-out while the animator lives";
    EXPECT_FALSE(watch.expired());

    Engine::Destroy(object);
    // Destroy takes effect at the end of the frame, so the cancellation arrives with this tick and
    // not with the call above.
    h.Tick(kDt);
    EXPECT_TRUE(Engine::IsException<AnimatorWaitCancelledException>(out->failure));
    EXPECT_TRUE(watch.expired()) << "the continuation (and what it captured) is released";
    EXPECT_TRUE(failures.empty());
}

TEST_F(AnimatorWaitTest, DeactivatingTheObjectCancelsTheWait) {
    Animator* a = MakeAnimator();
    auto out = Track(AnimatorExtensions::WaitForState(a, "closed"));
    // The listener's OnDisable runs inside this call and rejects the wait, so the failure can be
    // read at once.
    object->SetActive(false);
    EXPECT_TRUE(Engine::IsException<AnimatorWaitCancelledException>(out->failure));
    // Activating the object again does not revive the wait: its promise is already settled.
    object->SetActive(true);
    h.RunFrames(3, kDt);
    EXPECT_FALSE(out->resolved);
}

TEST_F(AnimatorWaitTest, AWaitOnAnInactiveObjectIsCancelledAtOnce) {
    Animator* a = MakeAnimator();
    object->SetActive(false);
    // A routine can't start on an inactive object. The listener turns that error into a rejection,
    // so the caller gets a failed promise and no exception.
    auto out = Track(AnimatorExtensions::WaitForState(a, "closed"));
    EXPECT_TRUE(Engine::IsException<AnimatorWaitCancelledException>(out->failure));
    auto* listener = object->GetComponent<AnimatorListener>();
    ASSERT_NE(listener, nullptr);
    // The listener was added even though the object is inactive, but it must not hold on to the
    // wait it could not run.
    EXPECT_FALSE(listener->IsWaiting());
}

TEST_F(AnimatorWaitTest, DestroyingOnlyTheAnimatorCancelsTheWaitAtItsNextCheck) {
    Animator* a = MakeAnimator();
    auto out = Track(AnimatorExtensions::WaitForState(a, "closed"));
    // Only the animator goes; the listener stays enabled, so no OnDisable cancels the wait. Its
    // routine finds the animator gone when it next runs, which is why the failure is still empty
    // here.
    Engine::DestroyImmediate(a);
    EXPECT_FALSE(out->failure);
    h.Tick(kDt);
    EXPECT_TRUE(Engine::IsException<AnimatorWaitCancelledException>(out->failure));
}

TEST_F(AnimatorWaitTest, AHandlerOfAResolvedWaitMayStartTheNextWaitOnTheSameAnimator) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);
    std::shared_ptr<Outcome> next;
    bool firstDone = false;
    // The animator stands in "idle", so the promise comes back resolved and Then runs this handler
    // in place. The second wait therefore starts before the statement ends.
    AnimatorExtensions::WaitForState(a, "idle").Then([&] {
        firstDone = true;
        next = Track(AnimatorExtensions::WaitForState(a, "closed"));
    });
    EXPECT_TRUE(firstDone);
    a->SetTrigger("close");
    h.RunFrames(4, kDt);
    EXPECT_TRUE(next->resolved);
    EXPECT_FALSE(next->failure);
}

TEST_F(AnimatorWaitTest, TriggerAndWaitResetsTheTriggerOnlyOnceTheStateIsReached) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);
    Outcome out;  // resolves within the test
    // Starts as true, so false at the end shows that the handler ran and found the trigger
    // cleared.
    bool triggerSetWhenResolved = true;
    AnimatorExtensions::TriggerAndWaitForState(a, "close", "closed").Then([&] {
        triggerSetWhenResolved = a->IsTriggerSet("close");
        out.resolved = true;
    });
    // The call sets the trigger itself, and with no frame run yet nothing has taken or reset it.
    EXPECT_TRUE(a->IsTriggerSet("close"));
    h.RunFrames(4, kDt);
    EXPECT_TRUE(out.resolved);
    EXPECT_FALSE(triggerSetWhenResolved);
}

TEST_F(AnimatorWaitTest, TriggerAndWaitOnTheCurrentStateResolvesAndResetsAtOnce) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);
    // The trigger is set and reset within this one call, because the wait resolves on its first
    // check.
    auto out = Track(AnimatorExtensions::TriggerAndWaitForState(a, "other", "idle"));
    EXPECT_TRUE(out->resolved);
    EXPECT_FALSE(a->IsTriggerSet("other"));
    // "idle" has a transition to "elsewhere" on this trigger, so a trigger left set would move the
    // animator in this tick.
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.idle") << "the trigger was reset before the animator could take it";
}

TEST_F(AnimatorWaitTest, TriggerAndWaitForAStateNeverReachedKeepsTheTriggerSet) {
    Animator* a = MakeAnimator();
    h.Tick(kDt);
    a->SetBool("flag", true);
    // "spare" leads nowhere: the animator stays in idle and the trigger is never consumed.
    auto out = Track(AnimatorExtensions::TriggerAndWaitForState(a, "spare", "closed"));
    h.RunFrames(10, kDt);
    EXPECT_FALSE(out->resolved);
    EXPECT_FALSE(out->failure);
    // The reset depends on the wait resolving, so while the wait is pending the trigger stays up.
    EXPECT_TRUE(a->IsTriggerSet("spare"));
}

TEST_F(AnimatorWaitTest, ResetTriggersResetsTheNamedOnesOrAll) {
    Animator* a = MakeAnimator();
    a->SetTrigger("close");
    a->SetTrigger("other");
    a->SetTrigger("spare");
    AnimatorExtensions::ResetTriggers(a, {"close", "spare"});
    EXPECT_FALSE(a->IsTriggerSet("close"));
    EXPECT_TRUE(a->IsTriggerSet("other"));
    EXPECT_FALSE(a->IsTriggerSet("spare"));
    // Set again so that the call without names has two triggers to clear, "close" and "other".
    a->SetTrigger("close");
    a->SetBool("flag", true);
    AnimatorExtensions::ResetTriggers(a);
    EXPECT_FALSE(a->IsTriggerSet("close"));
    EXPECT_FALSE(a->IsTriggerSet("other"));
    EXPECT_TRUE(a->GetBool("flag")) << "only triggers are reset";
}

TEST_F(AnimatorWaitTest, ANullAnimatorIsANullReference) {
    // A null animator throws from the call itself, unlike a wait that is cancelled, which reports
    // through its promise.
    EXPECT_THROW(AnimatorExtensions::WaitForState(nullptr, "closed"), Engine::NullReferenceError);
    EXPECT_THROW(AnimatorExtensions::TriggerAndWaitForState(nullptr, "close", "closed"),
                 Engine::NullReferenceError);
}

}  // namespace
}  // namespace Tovu::Core::Animations
