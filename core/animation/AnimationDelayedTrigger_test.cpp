/*
 * Drives the delayed trigger through whole engine frames of 0.125 s and checks when its trigger is
 * set and what leaving the state kills. Each test attaches behaviours to states of the fixture's
 * controller before the first tick, because that tick enters "waiting" and starts the delay. Time
 * is counted in frames from there, with the entry frame included.
 */
#include "core/animation/AnimationDelayedTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/animation/AnimationTestSupport.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Core::Animations {
namespace {

using Engine::Animator;
using Engine::GameObject;
using Testing::kDt;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class AnimationDelayedTriggerTest : public Testing::AnimatorTest {};

// Records entries and exits, to check the order of the behaviours' calls.
class OrderRecorder : public Engine::StateMachineBehaviour {
public:
    OrderRecorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void OnStateEnter(Animator&, const Engine::AnimatorStateInfo&, int) override {
        log_->push_back("enter " + label_);
    }
    void OnStateExit(Animator&, const Engine::AnimatorStateInfo&, int) override {
        log_->push_back("exit " + label_);
    }

private:
    // Borrowed from the test, which owns it. Recorders on different states share one vector, so
    // their calls fall into a single sequence.
    std::vector<std::string>* log_;
    std::string label_;
};

TEST_F(AnimationDelayedTriggerTest, ADelayedTriggerFiresAfterItsDelayInRealTimeUnderTimeScale1Point4) {
    Engine::Time::set_timeScale(1.4f);
    Animator* a = MakeAnimator();
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    delayed->trigger = "go";
    EXPECT_FLOAT_EQ(delayed->delay, 5.f) << "the default delay";

    h.Tick(kDt);  // frame 1: waiting is entered and the delayed call starts, counting this frame's time
    EXPECT_EQ(delayed->animator.Get(), a);
    // Scaled, 5 s would pass after 5 / 1.4 = 3.57 s of real time (29 frames); in real time, after 40 frames.
    h.RunFrames(38, kDt);
    EXPECT_FALSE(a->IsTriggerSet("go")) << "frame 39, " << Engine::Time::unscaledTime() << " s of real time";
    h.Tick(kDt);  // frame 40: 5 s of real time; tweens run after the animators
    // A scaled delay would have set "go" on frame 29 and the animator would have used it up on
    // frame 30, so it would no longer be set here.
    EXPECT_TRUE(a->IsTriggerSet("go"));
    EXPECT_EQ(State(a), "Base Layer.waiting") << "the trigger is applied at the animator's next update";
    h.Tick(kDt);
    EXPECT_EQ(State(a), "Base Layer.shown");
    EXPECT_FALSE(a->IsTriggerSet("go"));
}

TEST_F(AnimationDelayedTriggerTest, ADelayedTriggerIsNotHeldBackByAPausedGameTime) {
    Engine::Time::set_timeScale(0.f);
    Animator* a = MakeAnimator();
    // The animator has to run on unscaled time as well, so that the zero time scale does not hold
    // back its own updates.
    a->set_updateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    delayed->trigger = "go";
    delayed->delay = 1.f;
    h.RunFrames(8, kDt);
    // Eight frames of 0.125 s make exactly the 1 s delay. The trigger is still set because the
    // animator, which updates before the tweens, has not yet had a frame in which to use it.
    EXPECT_TRUE(a->IsTriggerSet("go"));
}

TEST_F(AnimationDelayedTriggerTest,
       LeavingTheStateFirstKillsTheDelayedCallAndTweensByIdOrTargetOfTheAnimator) {
    Animator* a = MakeAnimator();
    auto* delayed = a->AddStateBehaviour<AnimationDelayedTrigger>("waiting");
    delayed->trigger = "back";
    delayed->delay = 1.f;
    h.Tick(kDt);

    float byIdValue = 0, byTargetValue = 0, otherValue = 0;
    Engine::Tween byId =
        Engine::Tweens::To<float>([&] { return byIdValue; }, [&](float v) { byIdValue = v; }, 1.f, 10.f)
            .SetId(a);
    Engine::Tween byTarget = Engine::Tweens::To<float>([&] { return byTargetValue; },
                                                       [&](float v) { byTargetValue = v; }, 1.f, 10.f)
                                 .SetTarget(a);
    // Neither its id nor its target is the animator, so it must outlive the kill.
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
    // Completing the tween would have jumped the value to its end, 1; after one frame of a 10 s
    // tween it is still far below that.
    EXPECT_LT(byIdValue, 1.f);
    EXPECT_TRUE(other.IsActive());

    // Sixteen more frames bring the time since entry to 2.25 s, well past the 1 s delay. A
    // surviving call would set "back", which moves "gone" to "waiting", so the state is checked
    // along with the trigger.
    h.RunFrames(16, kDt);
    EXPECT_FALSE(a->IsTriggerSet("back")) << "the delayed call died with the state";
    EXPECT_EQ(State(a), "Base Layer.gone");
}

TEST_F(AnimationDelayedTriggerTest, TheOldStateExitsBeforeTheNewStateEntersAndReentryStartsANewDelay) {
    Animator* a = MakeAnimator();
    std::vector<std::string> log;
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
    EXPECT_EQ(log, (std::vector<std::string>{"enter waiting", "exit waiting", "enter gone", "exit gone",
                                             "enter waiting"}));
    // The delay of the second entry runs from that entry: 0.5 s is 4 frames, counting the entry frame.
    h.RunFrames(2, kDt);
    EXPECT_FALSE(a->IsTriggerSet("go"));
    h.Tick(kDt);
    // The second entry came on frame 3, so frames 3 to 6 make up its 0.5 s; the check before this
    // one stood at frame 5, with 0.375 s gone.
    EXPECT_TRUE(a->IsTriggerSet("go"));
}

}  // namespace
}  // namespace Tovu::Core::Animations
