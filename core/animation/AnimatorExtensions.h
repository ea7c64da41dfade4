#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"

namespace Tovu::Core::Animations {

// Waiting for animators. A wait resolves when the first layer of the animator stands in the named state (its
// name or full path); there is no time-out. There is one wait per animator object: a new one abandons the
// earlier one. An abandoned wait (replaced, or its object deactivated or destroyed, or the animator gone)
// rejects with AnimatorWaitCancelledException, so nothing waits on it for ever. See AnimatorListener.
class AnimatorExtensions {
public:
    AnimatorExtensions() = delete;

    // Resolves at once (before returning) when the animator already stands in the state.
    static Engine::Promise<> WaitForState(Engine::Animator* animator, const std::string& stateName);

    // Sets the trigger, waits for the state, then resets the trigger and resolves. The animator changes state
    // only at its next update, so one already in the state resolves at once and the trigger is reset at
    // once. A wait that never finishes leaves the trigger set.
    static Engine::Promise<> TriggerAndWaitForState(Engine::Animator* animator, const std::string& trigger,
                                                    const std::string& stateName);

    // Resets each named trigger, in order.
    static void ResetTriggers(Engine::Animator* animator, const std::vector<std::string>& triggers);
    // Resets every trigger parameter of the animator's controller.
    static void ResetTriggers(Engine::Animator* animator);
};

}  // namespace Tovu::Core::Animations
