/*
 * Static helpers that check the animator for null, then work on its triggers or hand the wait to
 * an AnimatorListener on the same object. Setting a trigger and waiting builds on the plain wait
 * and adds the reset as a continuation.
 */
#include "core/animation/AnimatorExtensions.h"

#include "core/animation/AnimatorListener.h"
#include "core/extensions/GeneralExtensionsScene.h"
#include "engine/base/Ref.h"

namespace Tovu::Core::Animations {

using Engine::Animator;
using Engine::Promise;

namespace {
// Returns its argument so that a call can be chained onto the check.
Animator* Require(Animator* animator) {
    if (animator == nullptr) {
        throw Engine::NullReferenceError("Object reference not set to an instance of an object. (animator)");
    }
    return animator;
}
}  // namespace

Promise<> AnimatorExtensions::WaitForState(Animator* animator, const std::string& stateName) {
    Require(animator);
    // An existing listener is reused, which is what lets a new wait replace the earlier one.
    auto* listener =
        Extensions::GeneralExtensions::GetOrAddComponent<AnimatorListener>(animator->gameObject());
    return listener->WaitForState(animator, stateName);
}

Promise<> AnimatorExtensions::TriggerAndWaitForState(Animator* animator, const std::string& trigger,
                                                     const std::string& stateName) {
    Require(animator)->SetTrigger(trigger);
    Engine::Ref<Animator> ref(animator);
    // Holds a Ref because the animator may be gone when this runs.
    return WaitForState(animator, stateName).Then([ref, trigger] {
        if (Animator* a = ref.Get()) {
            a->ResetTrigger(trigger);
        }
    });
}

void AnimatorExtensions::ResetTriggers(Animator* animator, const std::vector<std::string>& triggers) {
    // Without this check an empty list would let a null animator pass unnoticed.
    Require(animator);
    for (const auto& trigger : triggers) {
        animator->ResetTrigger(trigger);
    }
}

void AnimatorExtensions::ResetTriggers(Animator* animator) {
    Require(animator);
    for (const auto& parameter : animator->parameters()) {
        // Parameters of other types keep their values.
        if (parameter.type == Engine::AnimatorControllerParameterType::Trigger) {
            animator->ResetTrigger(parameter.nameHash);
        }
    }
}

}  // namespace Tovu::Core::Animations
