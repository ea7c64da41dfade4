#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Ref.h"

namespace Tovu::Core::Animations {

// A state behaviour that sets a trigger `delay` seconds after its state was entered, in real time (a paused
// or sped-up game time neither holds it back nor hurries it), unless the state is left first. In a controller
// file:
//   "behaviours": [{"type": "AnimationDelayedTrigger", "trigger": "idle_bounce", "delay": 5}]
//
// The delayed call uses the animator as its tween id. Leaving the state kills, without completing, every
// tween whose id or target is the animator: the delayed calls of other delayed triggers of the same animator
// too, and any other tween that uses the animator as its id.
class AnimationDelayedTrigger : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* kTypeName = "AnimationDelayedTrigger";

    // The animator of the last state entry.
    Engine::Ref<Engine::Animator> animator;
    std::string trigger;
    float delay = 5;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace Tovu::Core::Animations
