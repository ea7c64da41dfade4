/*
 * Runs an introduction on an animator and reports its progress through promises. Set fills the
 * view and puts a fresh promise in the shared lifecyclePromise, WaitForIdle settles it from the
 * animator, and Activate then plays the closing part. If Set is called while the component is
 * disabled no wait starts, and OnEnable picks up the pending promise later.
 */
#include "flow/transitions/PlayerVsPlayerController.h"

#include "core/animation/AnimatorExtensions.h"
#include "engine/base/Exception.h"

namespace Tovu::Transitions {

using Core::Animations::AnimatorExtensions;
using Engine::Promise;

Promise<> PlayerVsPlayerController::Set(const TransitionData& transitionData) {
    if (PlayerVsPlayerView* players = view.Get()) {
        players->Set(transitionData);
    }
    // The run this call replaces, if one is still waiting (a plain copy: the optional's copy trips a false
    // "may be used uninitialized" of g++ 12 at -O3).
    const bool replacing = lifecyclePromise.has_value() && lifecyclePromise->IsPending();
    const Promise<> earlier = replacing ? *lifecyclePromise : Promise<>();
    // The new promise is in the field before the old one is rejected, so code reacting to the
    // rejection finds the current run there.
    lifecyclePromise = Promise<>();
    Promise<> promise = *lifecyclePromise;
    if (replacing) {
        earlier.Reject(Engine::OperationCanceledException(
            "PlayerVsPlayerController: the introduction was set again before it was ready"));
    }
    if (!animator) {
        promise.Resolve();
    } else if (isActiveAndEnabled()) {
        WaitForIdle();
    }
    return promise;
}

Promise<> PlayerVsPlayerController::Activate() {
    if (!animator) {
        return Promise<>::Resolved();
    }
    try {
        return AnimatorExtensions::TriggerAndWaitForState(animator.Get(), activateTrigger, endState);
    } catch (...) {
        return Promise<>::Rejected(std::current_exception());
    }
}

void PlayerVsPlayerController::OnEnable() {
    if (animator && lifecyclePromise && lifecyclePromise->IsPending()) {
        WaitForIdle();
    }
}

void PlayerVsPlayerController::WaitForIdle() {
    // This copy shares its state with the field's promise, so the handlers settle their own run
    // even after a later Set has replaced the field.
    Promise<> ready = *lifecyclePromise;
    Promise<> idle;
    try {
        idle = AnimatorExtensions::WaitForState(animator.Get(), idleState);
    } catch (...) {
        idle = Promise<>::Rejected(std::current_exception());
    }
    idle.Then(
        [ready] {
            // A later Set may already have rejected this promise as cancelled; it must not be
            // settled a second time.
            if (ready.IsPending()) {
                ready.Resolve();
            }
        },
        [ready](const std::exception_ptr& failure) {
            if (ready.IsPending()) {
                ready.Reject(failure);
            }
        });
}

}  // namespace Tovu::Transitions
