#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/tween/Tween.h"
#include "slot/gfx/AnimatedView.h"
#include "slot/gfx/AttractorParams.h"

namespace Tovu::GFX {

// A fly effect that travels into its target. It first moves under the target (keeping where it is on
// screen), then either
//  - attractor mode (it has ParticleAttractorLinear components, and its AnimationData allows them): the
//    attractors pull its particles into the target, each reporting progress 50 on the promise when its first
//    particle gets there, and the flight finishes attractorParams->ttl real seconds after it started, whether
//    or not anything arrived; or
//  - tween mode: its anchored position goes to 0 on each axis over animData's duration with that axis's ease
//    or curve; the x move finishes the flight. With waitForAnimator the moves wait until the effect's own
//    animator (the first in its children) enters a state, and nothing scales; otherwise they start at once
//    and, with animData->updateScale, the scale goes to endScaleValue along scaleCurve meanwhile.
// Finishing: with continueRunningParticlesAfterComplete the effect's first particle system stays behind
// under the effect's parent for particlesAfterReachTargetLifetime seconds; with destroyOnComplete the effect
// is destroyed; the promise resolves, or with resolveOnEvent waits for ResolveOnAnimationEvent with
// animationEventId (the clip event "ResolveOnAnimationEvent" with that string calls it).
//
// A missing or inactive target resolves at once (destroying the effect when asked). An effect destroyed
// before its promise settled resolves it, so no caller waits for ever. With waitForAnimator and no animator
// the moves start at once. Main thread only.
class CollectAnimationView : public AnimatedView, public Engine::AnimationEventReceiver {
public:
    static constexpr const char* kResolveEventFunction = "ResolveOnAnimationEvent";
    static constexpr float kAttractorProgress = 50;

    CollectAnimationView();

    std::shared_ptr<AttractorParams> attractorParams;
    bool waitForAnimator = false;
    bool resolveOnEvent = false;
    bool continueRunningParticlesAfterComplete = false;
    float particlesAfterReachTargetLifetime = 1;
    Engine::Promise<> lifecyclePromise;
    std::string animationEventId;

    Engine::Promise<> ExecuteAnimation(Engine::RectTransform* target, bool destroyOnComplete) override;
    void ResolveOnAnimationEvent(const std::string& eventId);

protected:
    void OnDestroy() override;

private:
    bool StartAttractors(Engine::RectTransform* target);
    void PrepareMoves();
    void StartMoves(bool withScale);
    void OnStateEntered(Engine::Animator* animator, int stateHash);
    void Finish();

    bool destroyOnComplete_ = false;
    bool finished_ = false;
    Engine::Tween moveX_;
    Engine::Tween moveY_;
    Engine::Ref<Engine::Animator> animator_;
    Engine::Subscription stateEnter_;
};

}  // namespace Tovu::GFX
