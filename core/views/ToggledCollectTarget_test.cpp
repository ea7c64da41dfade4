/*
 * Runs ToggledCollectTarget against a real Animator and a small controller written as JSON. The
 * fixture puts both components on one object and maps the trigger and state names to those of the
 * controller. Tests start a Show or Hide, inspect triggers and promises before the next frame,
 * then advance frames until the promise settles. The close tests first open the target, because
 * "close" has an effect only in "opened".
 */
#include "core/views/ToggledCollectTarget.h"

#include <gtest/gtest.h>

#include "core/ui/CollectAnimationTarget.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Promise.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::UI {
namespace {

using Engine::Promise;

constexpr float kDt = Engine::EngineHarness::kFrame;

// "closed" opens on "open"; "opened" goes to "closing" on "close", which only "done" ends in "closed", so a
// test can hold the target in the middle of its close.
constexpr const char* kController = R"({
  "parameters": [{"name": "open", "type": "Trigger"}, {"name": "close", "type": "Trigger"},
                 {"name": "done", "type": "Trigger"}, {"name": "receive", "type": "Trigger"}],
  "layers": [{
    "defaultState": "closed",
    "states": [
      {"name": "closed", "loop": true, "transitions": [
        {"to": "opened", "conditions": [{"parameter": "open", "mode": "If"}]}]},
      {"name": "opened", "loop": true, "transitions": [
        {"to": "closing", "conditions": [{"parameter": "close", "mode": "If"}]}]},
      {"name": "closing", "loop": true, "transitions": [
        {"to": "closed", "conditions": [{"parameter": "done", "mode": "If"}]}]}
    ]
  }]
})";

class ToggledCollectTargetTest : public ::testing::Test {
protected:
    // Builds the target in its closed state and runs one frame, so the controller has been updated
    // once before a test sets its first trigger.
    ToggledCollectTargetTest() {
        object = Engine::GameObject::Create("Chest", h.scene());
        animator = object->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        target = object->AddComponent<ToggledCollectTarget>();
        target->animator = animator;
        target->openTrigger = "open";
        target->closeTrigger = "close";
        target->receiveTrigger = "receive";
        target->openState = "opened";
        target->closedState = "closed";
        h.Tick(kDt);
    }
    std::string State() const { return animator->GetCurrentStateName(0); }  // "Base Layer.<state>"

    Engine::EngineHarness h;
    Engine::GameObject* object = nullptr;
    Engine::Animator* animator = nullptr;
    ToggledCollectTarget* target = nullptr;
};

TEST_F(ToggledCollectTargetTest, WithoutAnimationShowAndHideOnlyActivateAndDeactivate) {
    // Both promises are checked with no frame in between: the unanimated paths finish inside the
    // call and leave the animator's triggers alone.
    Promise<> hidden = target->Hide(false);
    EXPECT_TRUE(hidden.IsResolved());
    EXPECT_FALSE(object->activeSelf());
    Promise<> shown = target->Show(false);
    EXPECT_TRUE(shown.IsResolved());
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(animator->IsTriggerSet("open"));
    EXPECT_FALSE(animator->IsTriggerSet("close"));
}

TEST_F(ToggledCollectTargetTest, AnAnimatedShowActivatesAndWaitsForTheOpenState) {
    // Starting inactive proves that Show activates the object itself; the wait could not run on an
    // inactive one.
    object->SetActive(false);
    Promise<> shown = target->Show(true);
    EXPECT_TRUE(object->activeSelf());
    // No frame has run since Show, so the trigger is still unconsumed and the promise still
    // pending.
    EXPECT_TRUE(animator->IsTriggerSet("open"));
    EXPECT_TRUE(shown.IsPending());
    EXPECT_TRUE(h.RunUntil([&] { return !shown.IsPending(); }, 0.5, kDt));
    EXPECT_TRUE(shown.IsResolved());
    EXPECT_EQ(State(), "Base Layer.opened");
}

TEST_F(ToggledCollectTargetTest, ASecondAnimatedHideDuringTheCloseResolvesAtOnceAndSetsNoTrigger) {
    Promise<> shown = target->Show(true);
    // The open has to finish first: in "closed" no transition listens to "close", and the close
    // would never get going.
    ASSERT_TRUE(h.RunUntil([&] { return shown.IsResolved(); }, 0.5, kDt));

    Promise<> closing = target->Hide(true);
    EXPECT_TRUE(target->animating);
    EXPECT_TRUE(animator->IsTriggerSet("close"));
    // This frame moves "opened" to "closing", which consumes the "close" trigger. From here a set
    // "close" could only come from another Hide.
    h.Tick(kDt);
    ASSERT_EQ(State(), "Base Layer.closing");
    EXPECT_FALSE(animator->IsTriggerSet("close"));

    Promise<> again = target->Hide(true);
    EXPECT_TRUE(again.IsResolved());
    EXPECT_FALSE(animator->IsTriggerSet("close"));
    // The second call got its own resolved promise; the first one still waits for "closed".
    EXPECT_TRUE(closing.IsPending());

    // The test supplies the trigger that ends "closing", since the target never sets it. Reaching
    // "closed" settles the first promise and clears `animating`.
    animator->SetTrigger("done");
    EXPECT_TRUE(h.RunUntil([&] { return !closing.IsPending(); }, 0.5, kDt));
    EXPECT_TRUE(closing.IsResolved());
    EXPECT_FALSE(target->animating);
    EXPECT_TRUE(object->activeSelf()) << "an animated close leaves the object active";
}

// Covers a close cut short by an immediate Hide. Deactivating the object abandons the animator's
// wait, Catch turns that into a resolution, and the following step clears `animating`, so a later
// animated Hide can play again.
TEST_F(ToggledCollectTargetTest, AnAbandonedCloseStillResolvesAndEndsTheClosing) {
    Promise<> shown = target->Show(true);
    ASSERT_TRUE(h.RunUntil([&] { return shown.IsResolved(); }, 0.5, kDt));
    Promise<> closing = target->Hide(true);
    target->Hide(false).Done();
    // The continuations get two frames to run before the results are read.
    h.RunFrames(2, kDt);
    EXPECT_TRUE(closing.IsResolved());
    EXPECT_FALSE(target->animating);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(ToggledCollectTargetTest, TheReceiveAnimationIsItsTrigger) {
    target->SetReceiveAnimation();
    EXPECT_TRUE(animator->IsTriggerSet("receive"));
}

TEST_F(ToggledCollectTargetTest, WithoutAnAnimatorEverythingResolvesAtOnce) {
    // The Animator component stays on the object; just the reference is cleared, and that is what
    // the target consults.
    target->animator = nullptr;
    EXPECT_TRUE(target->Show(true).IsResolved());
    EXPECT_TRUE(target->Hide(true).IsResolved());
    // Hide returns before raising the flag, which would otherwise stay on with no wait to clear
    // it.
    EXPECT_FALSE(target->animating);
    target->SetReceiveAnimation();
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(ToggledCollectTargetTest, TheAnimatedTargetIsTheRectOfTheFirstMarkerBelowItInactiveOnesIncluded) {
    EXPECT_EQ(target->AnimatedTarget(), nullptr);

    Engine::GameObject* lid = Engine::GameObject::CreateUI("Lid", object->transform());
    // The slot lies two levels down and "Later" one level down. The slot is still found first,
    // because the search finishes the lid's branch before it goes on to the next sibling.
    Engine::GameObject* slot = Engine::GameObject::CreateUI("Slot", lid->transform());
    slot->AddComponent<GFX::CollectAnimationTarget>()->type = "Packs";
    Engine::GameObject* later = Engine::GameObject::CreateUI("Later", object->transform());
    later->AddComponent<GFX::CollectAnimationTarget>()->type = "Packs";
    // This makes the slot inactive through its parent, yet it still has to win over the active
    // "Later".
    lid->SetActive(false);
    EXPECT_EQ(target->AnimatedTarget(), slot->rectTransform());

    // The slot goes with its parent at once, leaving "Later" as the first marker.
    Engine::DestroyImmediate(lid);
    EXPECT_EQ(target->AnimatedTarget(), later->rectTransform());
}

}  // namespace
}  // namespace Tovu::UI
