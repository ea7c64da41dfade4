/*
 * Carries an effect into its target, either by particle attractors and a timer or by one move
 * tween per axis. ExecuteAnimation starts a fresh promise, reparents the effect and picks the
 * mode; both modes end in Finish, which handles leftover particles, destruction and the promise.
 * When an animator has to go first, the prepared tweens stay paused until its state notification
 * arrives. The promise can also be settled by a clip event or by the effect's destruction.
 */
#include "slot/gfx/CollectAnimationView.h"

#include <vector>

#include "core/animation/AnimationStateNotifier.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "slot/gfx/AnimationExtensions.h"
#include "slot/gfx/ParticleAttractorLinear.h"

namespace Tovu::GFX {

using Engine::TransformTweens;

// Binds the clip event's function name to the handler, so the event's string arrives as eventId.
CollectAnimationView::CollectAnimationView() {
    OnAnimationEvent(kResolveEventFunction,
                     [this](const std::string& eventId) { ResolveOnAnimationEvent(eventId); });
}

Engine::Promise<> CollectAnimationView::ExecuteAnimation(Engine::RectTransform* target,
                                                         bool destroyOnComplete) {
    // Each flight gets its own promise, and the flags and subscription of an earlier flight are
    // cleared so that they cannot affect this one.
    lifecyclePromise = Engine::Promise<>();
    const Engine::Promise<> promise = lifecyclePromise;
    destroyOnComplete_ = destroyOnComplete;
    finished_ = false;
    stateEnter_.Reset();
    if (target == nullptr || !target->gameObject()->activeInHierarchy()) {
        if (destroyOnComplete) {
            Engine::Destroy(gameObject());
        }
        promise.Resolve();
        return promise;
    }
    // Keeping the world position turns the distance to the target into the local offset that the
    // tweens bring to 0. It must come before PrepareMoves, which would otherwise aim at the old
    // parent's origin.
    transform()->SetParent(target, true);
    if (StartAttractors(target)) {
        return promise;
    }
    PrepareMoves();
    if (waitForAnimator) {
        if (auto* animator = GetComponentInChildren<Engine::Animator>()) {
            animator_ = animator;
            stateEnter_ = Core::Animations::AnimationStateNotifier::AnimationStateEnter().Subscribe(
                this, &CollectAnimationView::OnStateEntered);
            return promise;
        }
        // The scale is left out here too, although no animator was found to wait for.
        StartMoves(false);
        return promise;
    }
    StartMoves(animData != nullptr && animData->updateScale);
    return promise;
}

bool CollectAnimationView::StartAttractors(Engine::RectTransform* target) {
    if (animData != nullptr && animData->disableAttractorParams) {
        return false;
    }
    const std::vector<ParticleAttractorLinear*> attractors =
        GetComponentsInChildren<ParticleAttractorLinear>(true);
    if (attractors.empty()) {
        return false;
    }
    const Engine::Promise<> promise = lifecyclePromise;
    for (ParticleAttractorLinear* attractor : attractors) {
        // Captures this flight's promise by value, so progress cannot land on the promise of a
        // later flight.
        attractor->Activate(target, [promise] { promise.ReportProgress(kAttractorProgress); });
    }
    // Without an asset the flight lasts the default 3 seconds.
    const float ttl = attractorParams != nullptr ? attractorParams->ttl : AttractorParams::kDefaultTtl;
    Engine::Tweens::DelayedCall(
        ttl, [this] { Finish(); }, true)
        .SetTarget(this);
    return true;
}

// Builds both moves but leaves them paused, so one preparation serves the immediate start and the
// wait for the animator. Without animData the duration is 0 and the curves are empty.
void CollectAnimationView::PrepareMoves() {
    const float duration = animData != nullptr ? animData->duration : 0;
    const Engine::Ease easeX = animData != nullptr ? animData->easeX : Engine::Ease::Unset;
    const Engine::Ease easeY = animData != nullptr ? animData->easeY : Engine::Ease::Unset;
    const Engine::AnimationCurve curveX = animData != nullptr ? animData->curveX : Engine::AnimationCurve();
    const Engine::AnimationCurve curveY = animData != nullptr ? animData->curveY : Engine::AnimationCurve();
    Engine::Tween x;
    Engine::Tween y;
    if (Engine::RectTransform* rect = gameObject()->rectTransform()) {
        // With centred anchors, an effect 350 units to the left of its target runs from -350 to 0.
        x = TransformTweens::AnchorPosX(rect, 0, duration);
        y = TransformTweens::AnchorPosY(rect, 0, duration);
    } else {
        x = TransformTweens::LocalMoveX(transform(), 0, duration);
        y = TransformTweens::LocalMoveY(transform(), 0, duration);
    }
    moveX_ = AnimationExtensions::SetEase(x, easeX, curveX);
    moveY_ = AnimationExtensions::SetEase(y, easeY, curveY);
    moveX_.SetPaused(true);
    moveY_.SetPaused(true);
    // A weak reference, so a completion that comes after the view has died does nothing.
    Engine::Ref<CollectAnimationView> self(this);
    moveX_.OnComplete([self] {
        if (self) {
            self->Finish();
        }
    });
}

// Passing true requires animData, which the caller checks. The scale tween has no part in ending
// the flight.
void CollectAnimationView::StartMoves(bool withScale) {
    moveX_.Play();
    moveY_.Play();
    if (withScale) {
        TransformTweens::Scale(transform(), animData->endScaleValue, animData->duration)
            .SetEase(animData->scaleCurve);
    }
}

void CollectAnimationView::OnStateEntered(Engine::Animator* animator, int /*stateHash*/) {
    // The notification is shared by all animators, so others are filtered out. Null is tested
    // first because a dead animator_ also yields null and would match.
    if (animator == nullptr || animator != animator_.Get()) {
        return;
    }
    // Only the first state entered starts the moves; later transitions must not play them again.
    stateEnter_.Reset();
    StartMoves(false);
}

void CollectAnimationView::Finish() {
    // Runs the ending once per flight, however many completions arrive.
    if (finished_) {
        return;
    }
    finished_ = true;
    if (continueRunningParticlesAfterComplete) {
        if (auto* particles = GetComponentInChildren<Engine::ParticleSystem>(true)) {
            // The particles must leave before the effect is destroyed or they would go with it.
            // When they sit on the effect's own object they stay there, and the delayed destroy
            // below then applies to the whole effect.
            if (particles->gameObject() != gameObject()) {
                particles->transform()->SetParent(transform()->parent(), true);
            }
            Engine::Destroy(particles->gameObject(), particlesAfterReachTargetLifetime);
        }
    }
    if (destroyOnComplete_) {
        Engine::Destroy(gameObject());
    }
    // Comes last, so whoever waits on the promise continues after destruction has been requested.
    // With resolveOnEvent it stays pending until the clip event or OnDestroy settles it.
    if (!resolveOnEvent && lifecyclePromise.IsPending()) {
        lifecyclePromise.Resolve();
    }
}

void CollectAnimationView::ResolveOnAnimationEvent(const std::string& eventId) {
    // Does not look at finished_, so an event fired during the flight resolves the promise before
    // arrival.
    if (resolveOnEvent && eventId == animationEventId && lifecyclePromise.IsPending()) {
        lifecyclePromise.Resolve();
    }
}

void CollectAnimationView::OnDestroy() {
    stateEnter_.Reset();
    if (lifecyclePromise.IsPending()) {
        lifecyclePromise.Resolve();
    }
}

}  // namespace Tovu::GFX
