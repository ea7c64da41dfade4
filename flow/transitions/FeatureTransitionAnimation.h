#pragma once

#include <exception>
#include <functional>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Transitions {

// The load animation of an attack or a loot, on the root of its template beside its animator: it slides in,
// holds in `holdState` while the target loads, and plays out after `continueTrigger` until `endState`. The
// screen switch happens at the animation event "OnTransitionReady" of the clip, or, when the clip has none,
// when `endState` is reached.
//
// The switch action runs exactly once per ContinueAnimation: at the first OnTransitionReady after the action
// was handed over, else at the end state, just before the promise resolves. An event that comes before the
// action (a clip that announces the switch point while it still holds) is ignored, and an event that comes
// again (a looping clip) does not run the action twice. A failure of the action run at the event rejects the
// promise of ContinueAnimation when the animation ends, so the caller hears of it.
class FeatureTransitionAnimation : public Engine::Behaviour, public Engine::AnimationEventReceiver {
public:
    static constexpr const char* kTransitionReadyEvent = "OnTransitionReady";

    // Set on the template; none has a default.
    std::string continueTrigger;
    Engine::Ref<Engine::Animator> animator;
    std::string holdState;
    std::string endState;
    // What runs at the switch point; set by ContinueAnimation.
    std::function<void()> transitionAction;
    // The switch action has run.
    bool didTransition = false;

    FeatureTransitionAnimation();

    // Resolves when the animation reaches `holdState`. Rejected when there is no animator, or when the wait
    // is abandoned (the object deactivated or destroyed first).
    Engine::Promise<> EntryAnimation();
    // Hands over the switch action, sets `continueTrigger` and resolves when `endState` is reached (after the
    // action, when it had not run yet). Rejected when there is no animator, when the wait is abandoned (the
    // action then does not run at the end) or when the action failed.
    Engine::Promise<> ContinueAnimation(std::function<void()> onTransitionAction);
    // The animation event at the switch point.
    void OnTransitionReady();

private:
    // Runs the handed-over action once; false when there was none to run.
    bool RunTransitionAction();

    std::exception_ptr transitionFailure_;
};

}  // namespace Tovu::Transitions
