/*
 * Starts a canvas animation by setting a trigger and keeps its promise in lifecyclePromise until
 * the end state, a replacement or destruction settles it. Play never enables the animator, and
 * each accepted end state switches it off, so Activate has to run again before a later animation
 * can advance.
 */
#include "flow/screens/CanvasRootTransitionAnimator.h"

#include <exception>
#include <utility>

#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"

namespace Tovu::Managers {

using Engine::Promise;

void CanvasRootTransitionAnimator::Awake() {
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
}

void CanvasRootTransitionAnimator::OnDestroy() {
    // Emptied before rejecting, so a handler that calls back in finds no animation playing.
    std::optional<Promise<>> playing = std::exchange(lifecyclePromise, std::nullopt);
    if (playing && playing->IsPending()) {
        playing->Reject(Engine::OperationCanceledException(kDestroyedMessage));
    }
}

Promise<> CanvasRootTransitionAnimator::MapToSlots() {
    return Play(mapToSlotsTrigger);
}

Promise<> CanvasRootTransitionAnimator::MapToCovel() {
    return Play(mapToCovelTrigger);
}

Promise<> CanvasRootTransitionAnimator::Play(const std::string& trigger) {
    if (soundService) {
        soundService->Play(kMapToSlotsSound, 1.f, 1.f, false, 0.f);
    }
    Promise<> next;
    // The new promise is stored before the earlier one is rejected. If a rejection handler starts
    // yet another animation, that call finds this one here and rejects it in turn.
    std::optional<Promise<>> earlier = std::exchange(lifecyclePromise, next);
    if (earlier && earlier->IsPending()) {
        earlier->Reject(Engine::OperationCanceledException(kReplacedMessage));
    }
    try {
        animator->SetTrigger(trigger);
    } catch (...) {
        // Clears the field only while it still holds this call's promise. A handler run by the
        // rejection above may have stored a newer one, which must stay.
        if (lifecyclePromise && *lifecyclePromise == next) {
            lifecyclePromise.reset();
        }
        if (next.IsPending()) {
            next.Reject(std::current_exception());
        }
    }
    return next;
}

void CanvasRootTransitionAnimator::Activate() {
    animator->set_enabled(true);
}

void CanvasRootTransitionAnimator::Deactivate() {
    animator->set_enabled(false);
}

void CanvasRootTransitionAnimator::HandleMapToReels(const Core::Animations::AnimationStateData& stateData) {
    HandleEndState(stateData);
}

void CanvasRootTransitionAnimator::HandleMapToCovel(const Core::Animations::AnimationStateData& stateData) {
    HandleEndState(stateData);
}

void CanvasRootTransitionAnimator::HandleEndState(const Core::Animations::AnimationStateData& stateData) {
    if (!animator || stateData.animator.Get() != animator.Get()) {
        return;
    }
    // Off first: a handler of the promise may start the next animation, which must not be switched off.
    animator->set_enabled(false);
    std::optional<Promise<>> playing = std::exchange(lifecyclePromise, std::nullopt);
    if (playing && playing->IsPending()) {
        playing->Resolve();
    }
}

}  // namespace Tovu::Managers
