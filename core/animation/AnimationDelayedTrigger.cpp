/*
 * Schedules the trigger on entry and cancels it on exit; both sides key the tween by the
 * animator's address, so the two keys must stay the same.
 */
#include "core/animation/AnimationDelayedTrigger.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenKey.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Core::Animations {

void AnimationDelayedTrigger::OnStateEnter(Engine::Animator& entered, const Engine::AnimatorStateInfo&, int) {
    animator = Engine::Ref<Engine::Animator>(&entered);
    Engine::Tweens::DelayedCall(
        delay,
        [target = animator, trigger = trigger] {
            // The name was copied at entry; the animator is looked up again, as it may be gone.
            if (Engine::Animator* a = target.Get()) {
                a->SetTrigger(trigger);
            }
        },
        /*ignoreTimeScale=*/true)
        .SetId(&entered);
}

void AnimationDelayedTrigger::OnStateExit(Engine::Animator& left, const Engine::AnimatorStateInfo&, int) {
    Engine::Tweens::Kill(Engine::TweenKey(&left), /*complete=*/false);
}

}  // namespace Tovu::Core::Animations
