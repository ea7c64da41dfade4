#pragma once

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "flow/transitions/PlayerVsPlayerView.h"
#include "flow/transitions/TransitionData.h"

namespace Tovu::Transitions {

// A two-player introduction: fills its view, is ready once its animator stands in `idleState`, and plays out
// on `activateTrigger` until `endState`. Without an animator it is ready at once and has nothing to play.
class PlayerVsPlayerController : public Engine::Behaviour {
public:
    Engine::Ref<PlayerVsPlayerView> view;
    std::string activateTrigger;
    std::string endState;
    std::string idleState;
    // May be absent.
    Engine::Ref<Engine::Animator> animator;
    // Resolved when the introduction is ready; none before the first Set.
    std::optional<Engine::Promise<>> lifecyclePromise;

    // Fills the view and returns a new `lifecyclePromise`: resolved at once without an animator, otherwise
    // when the animator reaches `idleState` while this component is enabled. A promise of an earlier Set that
    // is still pending is rejected as cancelled. A wait abandoned before the idle state was reached (the
    // object deactivated, or another wait on the animator's object) rejects the promise.
    Engine::Promise<> Set(const TransitionData& transitionData);
    // Sets `activateTrigger` and resolves at `endState`; resolved at once without an animator.
    Engine::Promise<> Activate();

protected:
    void OnEnable() override;

private:
    void WaitForIdle();
};

}  // namespace Tovu::Transitions
