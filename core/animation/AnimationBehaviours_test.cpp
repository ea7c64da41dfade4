/*
 * Exercises the animation behaviours and the AnimatorEvent component on a real animator, stepping
 * frames by a fixed time. The tests attach behaviours to the states of a small controller, set
 * triggers and watch the static event, the channels, the trigger flags and the state names. Within
 * a frame the animator updates first and tweens run afterwards, so a trigger set by a delayed call
 * shows at the end of that frame and moves the animator in the next one. Exceptions reported by
 * the engine are gathered in failures.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/AnimationBehaviourTypes.h"
#include "core/animation/AnimationDelayedTrigger.h"
#include "core/animation/AnimationStateData.h"
#include "core/animation/AnimationStateNotifier.h"
#include "core/animation/AnimatorEvent.h"
#include "core/animation/GameEventAnimationListener.h"
#include "core/events/EventAssetTypes.h"
#include "core/events/GameEventArg.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Core::Animations {
namespace {

using Engine::Animator;
using Engine::GameObject;

// "waiting" holds until "go" moves it to "shown"; "leave" takes either back to "gone". Every state loops, so
// only triggers move the animator.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "go", "type": "Trigger"},
    {"name": "leave", "type": "Trigger"},
    {"name": "back", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "waiting",
    "states": [
      {"name": "waiting", "loop": true, "transitions": [
        {"to": "shown", "conditions": [{"parameter": "go", "mode": "If"}]},
        {"to": "gone", "conditions": [{"parameter": "leave", "mode": "If"}]}]},
      {"name": "shown", "loop": true, "transitions": [
        {"to": "gone", "conditions": [{"parameter": "leave", "mode": "If"}]}]},
      {"name": "gone", "loop": true, "transitions": [
        {"to": "waiting", "conditions": [{"parameter": "back", "mode": "If"}]}]}
    ]
  }]
})";

// An eighth of a second is exact in binary floating point, so frame sums carry no rounding error:
// 4 frames are exactly 0.5 s and 8 frames exactly 1 s.
constexpr float kDt = 0.125f;

// Records entries and exits, to check the order of the behaviours' calls.
class OrderRecorder : public Engine::StateMachineBehaviour {
public:
    // The recorder borrows the test's vector and does not own it, so several recorders can write
    // into one log and show their relative order.
    OrderRecorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnStateEnter(Animator&, const Engine::AnimatorStateInfo&, int) override {
        log_->push_back("enter " + label_);
    }
    void OnStateExit(Animator&, const Engine::AnimatorStateInfo&, int) override {
        log_->push_back("exit " + label_);
    }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

class AnimationBehavioursTest : public ::testing::Test {
protected:
    AnimationBehavioursTest() {
        // Collects what the engine reports as unhandled, so a test can require that nothing failed
        // or look for one particular message.
        Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                failures.push_back(where + ": " + Engine::DescribeException(e));
            });
    }
    ~AnimationBehavioursTest() override {
        // The static event and the type registry outlive the fixture. Handlers added by a test
        // capture its local variables by reference, so they must be gone before another test
        // raises the event.
        AnimationStateNotifier::AnimationStateEnter().Clear();
        Engine::StateMachineBehaviour::UnregisterType(AnimationStateNotifier::kTypeName);
        Engine::StateMachineBehaviour::UnregisterType(AnimationDelayedTrigger::kTypeName);
    }

    Animator* MakeAnimator(const std::string& name = "Fly") {
        object = GameObject::Create(name, h.scene());
        Animator* a = object->AddComponent<Animator>();
        a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        return a;
    }
    // The name comes with its layer in front, as in "Base Layer.waiting".
    static std::string State(Animator* a) { return a->GetCurrentStateName(0); }

    Engine::EngineHarness h;
    GameObject* object = nullptr;
    std::vector<std::string> failures;
};

TEST_F(AnimationBehavioursTest, TheNotifierAnnouncesEachEntryWithTheAnimatorAndTheShortNameHash) {
    Animator* a = MakeAnimator();
    // Only "shown" gets a notifier, so the first tick, which enters "waiting", must stay silent.
    a->AddStateBehaviour<AnimationStateNotifier>("shown");
    std::vector<std::pair<Animator*, int>> heard;
    AnimationStateNotifier::AnimationStateEnter().Add(
        [&](Animator* animator, int hash) { heard.emplace_back(animator, hash); });
    h.Tick(kDt);
    EXPECT_TRUE(heard.empty()) << "entering a state without a notifier announces nothing";
    a->SetTrigger("go");
    h.Tick(kDt);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, a);
    // The hash is taken from "shown" alone; hashing "Base Layer.shown" is not what listeners get.
    EXPECT_EQ(heard[0].second, Animator::StringToHash("shown"));
    EXPECT_TRUE(failures.empty()) << "a notifier without a channel raises only the static event";
}

TEST_F(AnimationBehavioursTest, TheNotifierRaisesItsChannelWithTheStateDataForAListenerComponent) {
    Animator* a = MakeAnimator();
    auto channel = std::make_shared<Events::GameEventArg>();
    a->AddStateBehaviour<AnimationStateNotifier>("shown")->stateEnterEvent = channel;

    Events::GameEventAnimationListener* listener = nullptr;
    {
        // Keeps the listener from going live until its channel is assigned at the end of the
        // block.
        Engine::SceneManager::BuildScope build;
        listener =
            GameObject::Create("Listener", h.scene())->AddComponent<Events::GameEventAnimationListener>();
        listener->Event = channel;
    }
    std::vector<AnimationStateData> received;
    listener->response.Add([&](const AnimationStateData& data) { received.push_back(data); });

    h.Tick(kDt);
    a->SetTrigger("go");
    h.Tick(kDt);
    ASSERT_EQ(received.size(), 1u);
    // The state data refers to its animator through a handle, so the raw pointer is fetched with
    // Get for the comparison.
    EXPECT_EQ(received[0].animator.Get(), a);
    EXPECT_TRUE(received[0].stateInfo.IsName("shown"));
    EXPECT_EQ(received[0].stateInfo.shortNameHash, Animator::StringToHash("shown"));
}

TEST_F(AnimationBehavioursTest, ADelayedTriggerFiresAfterItsDelayInRealTimeUnderTimeScale1Point4) {
    Engine::Time::set_timeScale(1.4f);
    Animator* a = MakeAnimator();
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    delayed->trigger = "go";
    EXPECT_FLOAT_EQ(delayed->delay, 5.f) << "the default delay";

    h.Tick(kDt);  // frame 1: waiting is entered and the delayed call starts, counting this frame's time
    EXPECT_EQ(delayed->animator.Get(), a);
    // Scaled, 5 s would pass after 5 / 1.4 = 3.57 s of real time (29 frames); in real time, after 40 frames.
    h.RunFrames(38, kDt);
    // One tick plus 38 frames makes 39, and 39 * 0.125 is 4.875 s, just short of the 5 s delay. A
    // scaled delay would have fired about ten frames earlier.
    EXPECT_FALSE(a->IsTriggerSet("go")) << "frame 39, " << Engine::Time::unscaledTime() << " s of real time";
    h.Tick(kDt);  // frame 40: 5 s of real time; tweens run after the animators
    EXPECT_TRUE(a->IsTriggerSet("go"));
    EXPECT_EQ(State(a), "Base Layer.waiting") << "the trigger is applied at the animator's next update";
    // Frame 41: the animator takes the transition to "shown" and uses the trigger up, which is why
    // it reads as unset below.
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.shown");
    EXPECT_FALSE(a->IsTriggerSet("go"));
}

TEST_F(AnimationBehavioursTest, ADelayedTriggerIsNotHeldBackByAPausedGameTime) {
    Engine::Time::set_timeScale(0.f);
    Animator* a = MakeAnimator();
    // Puts the animator on unscaled time too, so a time scale of zero stops neither it nor the
    // delayed call under test.
    a->set_updateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    delayed->trigger = "go";
    delayed->delay = 1.f;
    // 8 * 0.125 is the full 1 s, counting the entry frame. The trigger is set after the animator's
    // update in frame 8, so it has not been used up yet.
    h.RunFrames(8, kDt);
    EXPECT_TRUE(a->IsTriggerSet("go"));
}

TEST_F(AnimationBehavioursTest, LeavingTheStateFirstKillsTheDelayedCallAndTweensByIdOrTargetOfTheAnimator) {
    Animator* a = MakeAnimator();
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    // "back" has a transition only from "gone", the state the animator is about to enter. A
    // delayed call that survived would therefore take it back to "waiting" and fail the checks at
    // the end.
    delayed->trigger = "back";
    delayed->delay = 1.f;
    h.Tick(kDt);

    float byIdValue = 0, byTargetValue = 0, otherValue = 0;
    // Three tweens run towards 1 over 10 s, far longer than the test, so one that stops was killed
    // and did not finish by itself. This one is tied to the animator by id, the next by target,
    // and the third not at all.
    Engine::Tween byId =
        Engine::Tweens::To<float>([&] { return byIdValue; }, [&](float v) { byIdValue = v; }, 1.f, 10.f)
            .SetId(a);
    Engine::Tween byTarget = Engine::Tweens::To<float>([&] { return byTargetValue; },
                                                       [&](float v) { byTargetValue = v; }, 1.f, 10.f)
                                 .SetTarget(a);
    Engine::Tween other =
        Engine::Tweens::To<float>([&] { return otherValue; }, [&](float v) { otherValue = v; }, 1.f, 10.f)
            .SetId("unrelated");
    bool byIdCompleted = false;
    byId.OnComplete([&] { byIdCompleted = true; });

    a->SetTrigger("leave");
    h.Tick(kDt);  // waiting is left at 0.25 s, before the 1 s delay
    ASSERT_EQ(State(a), "Base Layer.gone");
    EXPECT_FALSE(byId.IsActive());
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_FALSE(byIdCompleted) << "killed without completing";
    // A kill leaves the value where it was; completing the tween would have moved it to 1.
    EXPECT_LT(byIdValue, 1.f);
    EXPECT_TRUE(other.IsActive());

    // 16 frames add 2 s, which goes well past the moment the 1 s delay would have ended.
    h.RunFrames(16, kDt);
    EXPECT_FALSE(a->IsTriggerSet("back")) << "the delayed call died with the state";
    EXPECT_EQ(State(a), "Base Layer.gone");
}

TEST_F(AnimationBehavioursTest, TheOldStateExitsBeforeTheNewStateEntersAndReentryStartsANewDelay) {
    Animator* a = MakeAnimator();
    std::vector<std::string> log;
    // The recorders on the two states share one log, which makes the order of an exit and the
    // following entry visible.
    a->AddStateBehaviour<OrderRecorder>("waiting", &log, "waiting");
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    delayed->trigger = "go";
    delayed->delay = 0.5f;
    a->AddStateBehaviour<OrderRecorder>("gone", &log, "gone");
    h.Tick(kDt);
    a->SetTrigger("leave");
    h.Tick(kDt);
    a->SetTrigger("back");
    h.Tick(kDt);
    // "exit waiting" stands before "enter gone": were the order reversed, the cleanup of the state
    // being left would run after the new state had started its own work.
    EXPECT_EQ(log, (std::vector<std::string>{"enter waiting", "exit waiting", "enter gone", "exit gone",
                                             "enter waiting"}));
    // The delay of the second entry runs from that entry: 0.5 s is 4 frames, counting the entry frame.
    h.RunFrames(2, kDt);
    // The second entry came in frame 3, so after frame 5 it has run 3 * 0.125 = 0.375 s; frame 6
    // brings it to 0.5 s. The first entry's call would have been due in frame 4, had it not been
    // killed.
    EXPECT_FALSE(a->IsTriggerSet("go"));
    h.Tick(kDt);
    EXPECT_TRUE(a->IsTriggerSet("go"));
}

TEST_F(AnimationBehavioursTest, ControllerFilesNameTheBehavioursWithTheirSettings) {
    // Both registrations come before the controller is parsed, since the parser finds behaviours
    // by their registered type names.
    Events::RegisterEventAssetTypes();
    RegisterAnimationBehaviourTypes();
    h.resources->Add("Events/FlyStateEntered.json", R"({"$type": "GameEventArg"})");
    std::string json = kController;
    const std::string waiting = R"({"name": "waiting", "loop": true,)";
    // The replacement repeats the matched opening and adds the list after it, so the rest of the
    // "waiting" state, including its transitions, stays valid JSON.
    json.replace(json.find(waiting), waiting.size(),
                 R"({"name": "waiting", "loop": true, "behaviours": [
                      {"type": "AnimationDelayedTrigger", "trigger": "go", "delay": 0.5},
                      {"type": "AnimationStateNotifier", "stateEnterEvent": "Events/FlyStateEntered"}],)");
    object = GameObject::Create("Fly", h.scene());
    Animator* a = object->AddComponent<Animator>();
    a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(json));

    auto* delayed = a->GetBehaviour<AnimationDelayedTrigger>();
    ASSERT_NE(delayed, nullptr);
    EXPECT_EQ(delayed->trigger, "go");
    EXPECT_FLOAT_EQ(delayed->delay, 0.5f);
    auto* notifier = a->GetBehaviour<AnimationStateNotifier>();
    ASSERT_NE(notifier, nullptr);
    ASSERT_NE(notifier->stateEnterEvent, nullptr);
    // Compares pointers: the notifier and a later load of the path must share one channel for
    // listeners to hear it.
    EXPECT_EQ(notifier->stateEnterEvent,
              Engine::AssetDatabase::Shared().Load<Events::GameEventArg>("Events/FlyStateEntered"));
    int raised = 0;
    notifier->stateEnterEvent->RegisterListener([&](const std::any& arg) {
        EXPECT_NE(std::any_cast<AnimationStateData>(&arg), nullptr);
        ++raised;
    });
    // The 0.5 s delay ends in frame 4 and sets "go", and frame 5 applies it, so five frames are
    // the fewest that reach "shown".
    h.RunFrames(5, kDt);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(State(a), "Base Layer.shown");
}

// A clip of "shown" calls SendEvent a quarter of the way in.
constexpr const char* kEventController = R"({
  "layers": [{"states": [
    {"name": "shown", "length": 1, "events": [{"time": 0.25, "function": "SendEvent"}]}
  ]}]
})";

TEST_F(AnimationBehavioursTest, AnimatorEventRaisesItsChannelWithItsIdWhenTheClipCallsSendEvent) {
    object = GameObject::Create("Collect", h.scene());
    auto channel = std::make_shared<Events::GameEventArg>();
    // Two components on the animator's object share one channel and differ in id, so a single clip
    // event must reach both, in the order they were added.
    auto* first = object->AddComponent<AnimatorEvent>();
    first->eventId = "shield_reached_target";
    first->animationEvent = channel;
    auto* second = object->AddComponent<AnimatorEvent>();
    second->eventId = "show_progress_bar";
    second->animationEvent = channel;
    Animator* a = object->AddComponent<Animator>();
    a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kEventController));
    std::vector<std::string> ids;
    // The value form of any_cast throws bad_any_cast for another type, so this also checks that
    // the channel carries the id as a std::string.
    channel->RegisterListener([&](const std::any& arg) { ids.push_back(std::any_cast<std::string>(arg)); });
    // The first tick brings the clip to 0.125 s, before the event at 0.25 s; the second lands
    // exactly on it and fires it.
    h.Tick(kDt);
    EXPECT_TRUE(ids.empty());
    h.Tick(kDt);
    EXPECT_EQ(ids, (std::vector<std::string>{"shield_reached_target", "show_progress_bar"}));
}

TEST_F(AnimationBehavioursTest, AnimatorEventWithoutAChannelIsReportedAndTheAnimatorGoesOn) {
    object = GameObject::Create("Collect", h.scene());
    // The channel is left null here, so SendEvent has nothing to raise and must report that.
    object->AddComponent<AnimatorEvent>()->eventId = "x";
    Animator* a = object->AddComponent<Animator>();
    a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kEventController));
    // The event fires in frame 2; the third frame is there to show that the animator keeps running
    // after the error.
    h.RunFrames(3, kDt);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no animationEvent channel"), std::string::npos) << failures[0];
    // Three frames of 0.125 s in a clip of length 1 give 0.375, so the failed event cost the
    // animator no time.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

}  // namespace
}  // namespace Tovu::Core::Animations
