/*
 * Checks the introduction against an animator with a small state graph: half a second of intro, a
 * looping idle, and half a second of outro behind a trigger. The fixture puts animator, controller
 * and view on one object, and the tests advance the frames themselves while watching the promises.
 * They cover the ready and finished states, a missing animator, a late enable, a second Set and a
 * deactivation.
 */
#include "flow/transitions/PlayerVsPlayerController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::Transitions {
namespace {

using Engine::Animator;
using Engine::Promise;

// "intro" plays into "idle", which holds until "play" takes it through "outro" to "done".
constexpr const char* kIntroController = R"({
  "parameters": [{"name": "play", "type": "Trigger"}],
  "layers": [{"defaultState": "intro", "states": [
    {"name": "intro", "length": 0.5, "transitions": [{"to": "idle", "exitTime": 1}]},
    {"name": "idle", "loop": true,
     "transitions": [{"to": "outro", "conditions": [{"parameter": "play", "mode": "If"}]}]},
    {"name": "outro", "length": 0.5, "transitions": [{"to": "done", "exitTime": 1}]},
    {"name": "done", "loop": true}]}]
})";

class PlayerVsPlayerControllerTest : public Testing::TransitionsTest {
protected:
    PlayerVsPlayerControllerTest() {
        Engine::SceneManager::BuildScope build;
        Animator* animator = MakeAnimator("Introduction", kIntroController);
        object = animator->gameObject();
        controller = object->AddComponent<PlayerVsPlayerController>();
        controller->animator = Engine::Ref<Animator>(animator);
        // These three names must match the parameter and the states in the graph above, since the
        // controller finds them by name.
        controller->activateTrigger = "play";
        controller->idleState = "idle";
        controller->endState = "done";
        view = object->AddComponent<PlayerVsPlayerView>();
        name = Engine::UiFactory::CreateText("PlayerAName", object->transform(), "");
        view->playerAName = Engine::Ref<Engine::Text>(name);
        controller->view = Engine::Ref<PlayerVsPlayerView>(view);
        data.playerAName = "Mira";
    }

    Engine::GameObject* object = nullptr;
    PlayerVsPlayerController* controller = nullptr;
    PlayerVsPlayerView* view = nullptr;
    Engine::Text* name = nullptr;
    TransitionData data;
};

TEST_F(PlayerVsPlayerControllerTest, SetWithoutAnAnimatorIsReadyAtOnce) {
    controller->animator.Reset();
    Promise<> ready = controller->Set(data);
    EXPECT_TRUE(ready.IsResolved());
    EXPECT_EQ(name->text(), "Mira");
    // Activate has nothing to play here either, so a caller can chain both steps without asking
    // whether there is an animator.
    EXPECT_TRUE(controller->Activate().IsResolved());
}

TEST_F(PlayerVsPlayerControllerTest, WithAnAnimatorItIsReadyAtTheIdleStateAndPlaysOutToTheEnd) {
    h.Tick();
    Promise<> ready = controller->Set(data);
    EXPECT_EQ(name->text(), "Mira");
    EXPECT_TRUE(ready.IsPending());
    // The intro lasts 0.5 s, so after 0.3 s the promise must still wait; the limit of 1 s below
    // leaves ample time for the remaining 0.2 s.
    h.RunFor(0.3);
    EXPECT_TRUE(ready.IsPending());
    ASSERT_TRUE(h.RunUntil([&] { return !ready.IsPending(); }, 1));
    EXPECT_TRUE(ready.IsResolved()) << Failure(ready);

    Promise<> played = controller->Activate();
    EXPECT_TRUE(played.IsPending());
    ASSERT_TRUE(h.RunUntil([&] { return !played.IsPending(); }, 1));
    EXPECT_TRUE(played.IsResolved()) << Failure(played);
    EXPECT_EQ(State(controller->animator.Get()), "Base Layer.done");
}

TEST_F(PlayerVsPlayerControllerTest, SetBeforeItWasEnabledWaitsForTheIdleStateOnceEnabled) {
    // Switched off before the first frame, so Set finds the component disabled and leaves the wait
    // to OnEnable.
    object->SetActive(false);
    h.Tick();
    Promise<> ready = controller->Set(data);
    // One second is twice the length of the intro: a promise still pending here shows that
    // readiness does not come from time passing while the object is off.
    h.RunFor(1);
    EXPECT_TRUE(ready.IsPending());
    object->SetActive(true);
    EXPECT_TRUE(h.RunUntil([&] { return ready.IsResolved(); }, 1));
}

TEST_F(PlayerVsPlayerControllerTest, ASecondSetCancelsTheFirstPromiseAndIsReadyItself) {
    h.Tick();
    Promise<> first = controller->Set(data);
    Promise<> second = controller->Set(data);
    // No frame runs between the two calls and this check, so the rejection has to happen inside
    // the second Set.
    EXPECT_TRUE(RejectedWith<Engine::OperationCanceledException>(first)) << Failure(first);
    EXPECT_TRUE(h.RunUntil([&] { return second.IsResolved(); }, 1));
}

TEST_F(PlayerVsPlayerControllerTest, DeactivatedBeforeItWasReadyRejectsInsteadOfHanging) {
    h.Tick();
    Promise<> ready = controller->Set(data);
    h.Tick();
    object->SetActive(false);
    // Checked without another frame: deactivating alone has to end the wait.
    EXPECT_TRUE(ready.IsRejected());
}

}  // namespace
}  // namespace Tovu::Transitions
