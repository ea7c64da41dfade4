/*
 * Runs a state wait as a routine and keeps its promise in a single slot. A new wait first rejects
 * and stops the earlier one, then fills the slot and starts the routine, which checks at once and
 * again each frame. The slot is emptied before the promise in it is settled, because handlers run
 * inside the settling call and may start a new wait.
 */
#include "core/animation/AnimatorListener.h"

#include <exception>
#include <utility>

#include "core/animation/AnimatorWaitCancelledException.h"

namespace Tovu::Core::Animations {

using Engine::Animator;
using Engine::Promise;

Promise<> AnimatorListener::WaitForState(Animator* animator, const std::string& stateName) {
    if (animator == nullptr) {
        throw Engine::NullReferenceError("Object reference not set to an instance of an object. (animator)");
    }
    CancelPending("a newer wait on the animator of '" + gameObject()->name() + "' replaced this one");
    StopAllRoutines();

    Promise<> promise;
    pending_ = promise;
    try {
        // Runs up to the routine's first co_await within this call, so the promise may be settled
        // and the slot empty on return. The Ref lets the routine notice an animator destroyed
        // between frames.
        StartRoutine(WaitRoutine(Engine::Ref<Animator>(animator), stateName, promise));
    } catch (...) {
        // An inactive or dying object cannot run the wait: it ends here instead of never.
        if (pending_ && *pending_ == promise) {
            CancelPending("the animator's object '" + gameObject()->name() + "' cannot run a wait",
                          std::current_exception());
        }
    }
    return promise;
}

Engine::Routine AnimatorListener::WaitRoutine(Engine::Ref<Animator> animator, std::string stateName,
                                              Promise<> promise) {
    while (true) {
        Animator* a = animator.Get();
        if (a == nullptr) {
            if (promise.IsPending()) {
                Release(promise);
                promise.Reject(AnimatorWaitCancelledException(
                    "the animator was destroyed before it reached '" + stateName + "'"));
            }
            co_return;
        }
        bool reached = false;
        try {
            reached = a->GetCurrentAnimatorStateInfo(0).IsName(stateName);
        } catch (...) {
            if (promise.IsPending()) {
                Release(promise);
                promise.Reject(AnimatorWaitCancelledException(
                    "the state of '" + a->ToString() + "' cannot be read", std::current_exception()));
            }
            co_return;
        }
        if (reached) {
            if (promise.IsPending()) {
                Release(promise);
                promise.Resolve();
            }
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void AnimatorListener::Release(const Promise<>& promise) {
    // The slot may already hold a newer wait's promise, which must stay.
    if (pending_ && *pending_ == promise) {
        pending_.reset();
    }
}

void AnimatorListener::CancelPending(const std::string& reason, std::exception_ptr inner) {
    if (!pending_) {
        return;
    }
    Promise<> earlier = std::move(*pending_);
    // A moved-from optional still counts as holding a value, so it is emptied explicitly, and
    // before Reject runs any handler.
    pending_.reset();
    if (earlier.IsPending()) {
        earlier.Reject(AnimatorWaitCancelledException(reason, std::move(inner)));
    }
}

void AnimatorListener::OnDisable() {
    CancelPending("the animator's object '" + gameObject()->name() + "' was deactivated or destroyed");
}

}  // namespace Tovu::Core::Animations
