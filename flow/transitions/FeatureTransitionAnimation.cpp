/*
 * Drives a load animation through its animator and runs the caller's switch action between the
 * continue trigger and the end state. ContinueAnimation stores the action; the clip's event, or
 * else the end-state callback, runs it through RunTransitionAction, which keeps a failure for that
 * callback to rethrow.
 */
#include "flow/transitions/FeatureTransitionAnimation.h"

#include <utility>

#include "core/animation/AnimatorExtensions.h"
#include "engine/base/Exception.h"

namespace Tovu::Transitions {

using Core::Animations::AnimatorExtensions;
using Engine::Promise;

namespace {
Engine::Animator* Require(const Engine::Ref<Engine::Animator>& animator) {
    if (!animator) {
        throw Engine::NullReferenceError("FeatureTransitionAnimation: the load animation has no animator");
    }
    return animator.Get();
}
}  // namespace

FeatureTransitionAnimation::FeatureTransitionAnimation() {
    OnAnimationEvent(kTransitionReadyEvent, [this] { OnTransitionReady(); });
}

Promise<> FeatureTransitionAnimation::EntryAnimation() {
    try {
        return AnimatorExtensions::WaitForState(Require(animator), holdState);
    } catch (...) {
        return Promise<>::Rejected(std::current_exception());
    }
}

Promise<> FeatureTransitionAnimation::ContinueAnimation(std::function<void()> onTransitionAction) {
    // Reset before the trigger is set, so an event from then on finds the new action and no
    // failure of an earlier run.
    transitionAction = std::move(onTransitionAction);
    didTransition = false;
    transitionFailure_ = nullptr;
    Promise<> ended;
    try {
        ended = AnimatorExtensions::TriggerAndWaitForState(Require(animator), continueTrigger, endState);
    } catch (...) {
        return Promise<>::Rejected(std::current_exception());
    }
    // The object may be gone when the callback runs, so it checks a Ref rather than capturing
    // this.
    Engine::Ref<FeatureTransitionAnimation> self(this);
    return ended.Then([self] {
        FeatureTransitionAnimation* animation = self.Get();
        if (animation == nullptr) {
            return;
        }
        // The clip had no switch point of its own: switch now, before the caller goes on.
        animation->RunTransitionAction();
        if (animation->transitionFailure_) {
            std::rethrow_exception(std::exchange(animation->transitionFailure_, nullptr));
        }
    });
}

void FeatureTransitionAnimation::OnTransitionReady() {
    RunTransitionAction();
}

bool FeatureTransitionAnimation::RunTransitionAction() {
    if (didTransition || !transitionAction) {
        return false;
    }
    // Flag and member are both settled before the call, so a switch event raised from inside the
    // action cannot run it again.
    didTransition = true;
    std::function<void()> action = std::exchange(transitionAction, nullptr);
    try {
        action();
    } catch (...) {
        transitionFailure_ = std::current_exception();
    }
    return true;
}

}  // namespace Tovu::Transitions
