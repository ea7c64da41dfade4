/*
 * Starts two independent tracks from one call: a delayed update through the spin config, and a
 * promise settled by the animator's next announced state or by destruction. The pending checks let
 * whichever ending comes first win.
 */
#include "slot/gfx/SpinsAnimatedView.h"

#include <any>

#include "core/animation/AnimationStateNotifier.h"
#include "engine/scene/Destroy.h"
#include "engine/tween/Tweens.h"

namespace Tovu::GFX {

Engine::Promise<> SpinsAnimatedView::ExecuteAnimation(Engine::RectTransform* /*target*/, bool destroy) {
    lifeCyclePromise = Engine::Promise<>();
    destroyOnComplete = destroy;
    // Not tied to the effect: the bar must get its new balance even when the effect has already gone.
    Engine::Tweens::DelayedCall(
        progressUpdateDelay,
        [spins = spinConfig, channel = extraSpinsEvent, text = gfxData.extraData] {
            // Uses only the captured copies, since the effect itself may be destroyed by now.
            if (spins == nullptr) {
                return;
            }
            if (spins->HasExtraSpins() && channel != nullptr) {
                channel->Raise(text);
            }
            spins->Notify();
        },
        true);
    stateEnter_ = Core::Animations::AnimationStateNotifier::AnimationStateEnter().Subscribe(
        this, &SpinsAnimatedView::OnStateEntered);
    return lifeCyclePromise;
}

void SpinsAnimatedView::OnStateEntered(Engine::Animator* entered, int /*stateHash*/) {
    // The notifier's event carries entries of other animators too, so they are filtered out here.
    if (entered == nullptr || entered != animator.Get() || !lifeCyclePromise.IsPending()) {
        return;
    }
    stateEnter_.Reset();
    lifeCyclePromise.Resolve();
    // The promise is settled by now, so the OnDestroy that follows finds nothing pending.
    if (destroyOnComplete) {
        Engine::Destroy(gameObject());
    }
}

void SpinsAnimatedView::OnDestroy() {
    stateEnter_.Reset();
    if (lifeCyclePromise.IsPending()) {
        lifeCyclePromise.Resolve();
    }
}

}  // namespace Tovu::GFX
