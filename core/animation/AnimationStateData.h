#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/base/Ref.h"

namespace Tovu::Core::Animations {

// The argument of a state-entered channel: the animator that entered a state and a copy of that state's
// information at entry.
struct AnimationStateData {
    Engine::Ref<Engine::Animator> animator;
    Engine::AnimatorStateInfo stateInfo;
};

}  // namespace Tovu::Core::Animations
