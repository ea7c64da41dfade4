/*
 * Runs the real canvas root in an engine harness with a recording sound service and checks how
 * each way of ending an animation settles its promise. The tests start an animation, then advance
 * time, send a notification by hand, destroy the object or start a second animation. Promise state
 * and the animator's enabled flag are the observed results.
 */
#include "flow/screens/CanvasRootTransitionAnimator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Exception.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "flow/screens/ScreensTestSupport.h"

namespace Tovu::Managers {
namespace {

using ::testing::ElementsAre;

class CanvasRootTransitionAnimatorTest : public ::testing::Test {
protected:
    CanvasRootTransitionAnimatorTest() {
        sceneRoot = Engine::GameObject::Create("GameSceneRoot", h.scene());
        root = Testing::MakeCanvasRoot(sceneRoot->transform(), sound);
        // Without this tick the trigger would be set on an animator that has not yet entered its
        // default state.
        h.Tick();  // the animator stands in its default state
    }

    Engine::EngineHarness h;
    std::shared_ptr<Testing::RecordingSoundService> sound =
        std::make_shared<Testing::RecordingSoundService>();
    Engine::GameObject* sceneRoot = nullptr;
    CanvasRoot root;
};

// One row of the parameterised test: the call that starts the animation and the state name,
// without its layer prefix, in which it must end.
struct AnimationCase {
    const char* name;
    std::function<Engine::Promise<>(CanvasRootTransitionAnimator&)> play;
    const char* endState;
};

class CanvasRootAnimationTest : public CanvasRootTransitionAnimatorTest,
                                public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(CanvasRootAnimationTest, ResolvesAtItsEndStateAndSwitchesTheAnimatorOff) {
    const AnimationCase& c = GetParam();
    auto played = c.play(*root.transition);
    // Both rows expect the same sound, since Play uses one sound id whatever the trigger.
    EXPECT_THAT(sound->played, ElementsAre("transition_map_to_slots"));

    // At 80% of the animation's length the promise must still be pending, which shows that it
    // waits for the end state and not just for the trigger to be taken.
    h.RunFor(kCanvasAnimationSeconds * 0.8);
    EXPECT_TRUE(played.IsPending());
    EXPECT_TRUE(root.animator->enabled());

    // The remaining 20% gets up to one second, so the test depends on the end state being reached
    // and not on an exact frame.
    ASSERT_TRUE(h.RunUntil([&] { return !played.IsPending(); }, 1.0));
    EXPECT_TRUE(played.IsResolved());
    EXPECT_FALSE(root.animator->enabled());
    EXPECT_EQ(root.animator->GetCurrentStateName(0), std::string("Base Layer.") + c.endState);
}

INSTANTIATE_TEST_SUITE_P(
    Animations, CanvasRootAnimationTest,
    ::testing::Values(AnimationCase{"MapToSlots", [](auto& t) { return t.MapToSlots(); }, "slotsShown"},
                      AnimationCase{"MapToCovel", [](auto& t) { return t.MapToCovel(); }, "covelShown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasRootTransitionAnimatorTest, ANotificationOfAnotherAnimatorIsIgnored) {
    auto played = root.transition->MapToSlots();
    auto* other = Engine::GameObject::Create("Other", h.scene())->AddComponent<Engine::Animator>();
    // Both handlers are called by hand with a foreign animator, because they share one check that
    // compares the notifying animator with the component's own.
    root.transition->HandleMapToReels({Engine::Ref<Engine::Animator>(other), {}});
    root.transition->HandleMapToCovel({Engine::Ref<Engine::Animator>(other), {}});
    EXPECT_TRUE(played.IsPending());
    EXPECT_TRUE(root.animator->enabled());
}

TEST_F(CanvasRootTransitionAnimatorTest, ANewAnimationSettlesTheOneItReplaces) {
    auto first = root.transition->MapToSlots();
    auto second = root.transition->MapToCovel();
    // The first promise is rejected inside the second call, so no tick is needed before this
    // check.
    ASSERT_TRUE(first.IsRejected());
    EXPECT_THROW(std::rethrow_exception(first.error()), Engine::OperationCanceledException);
    EXPECT_TRUE(second.IsPending());

    ASSERT_TRUE(h.RunUntil([&] { return !second.IsPending(); }, 2.0));
    EXPECT_TRUE(second.IsResolved());
}

TEST_F(CanvasRootTransitionAnimatorTest, TheEndStateReachedAgainLaterChangesNothing) {
    auto played = root.transition->MapToSlots();
    // After this wait lifecyclePromise is empty, which is the condition the repeated notification
    // below has to cope with.
    ASSERT_TRUE(h.RunUntil([&] { return !played.IsPending(); }, 1.0));
    // A second notification with nothing playing neither throws nor settles anything.
    EXPECT_NO_THROW(root.transition->HandleMapToReels({Engine::Ref<Engine::Animator>(root.animator), {}}));
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(CanvasRootTransitionAnimatorTest, DestroyingItSettlesTheAnimationThatIsPlaying) {
    auto played = root.transition->MapToCovel();
    // Immediate destruction runs OnDestroy before the next line, so the rejection can be checked
    // without advancing time.
    Engine::DestroyImmediate(root.object);
    ASSERT_TRUE(played.IsRejected());
    EXPECT_THROW(std::rethrow_exception(played.error()), Engine::OperationCanceledException);
}

TEST_F(CanvasRootTransitionAnimatorTest, WithoutAnAnimatorTheAnimationFails) {
    // Clearing the reference makes SetTrigger throw inside Play, which must come back as a
    // rejected promise and not as an exception from MapToSlots.
    root.transition->animator = nullptr;
    auto played = root.transition->MapToSlots();
    ASSERT_TRUE(played.IsRejected());
    EXPECT_THROW(std::rethrow_exception(played.error()), Engine::NullReferenceError);
}

TEST_F(CanvasRootTransitionAnimatorTest, ActivateAndDeactivateSwitchTheAnimator) {
    root.transition->Deactivate();
    EXPECT_FALSE(root.animator->enabled());
    root.transition->Activate();
    EXPECT_TRUE(root.animator->enabled());
}

}  // namespace
}  // namespace Tovu::Managers
