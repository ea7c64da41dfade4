/*
 * Turns animator triggers into promises that settle when the awaited state is reached or the wait
 * is given up. Show and Hide share the animator reference, while `animating` belongs to Hide
 * alone.
 */
#include "core/views/ToggledCollectTarget.h"

#include "core/animation/AnimatorExtensions.h"
#include "core/ui/CollectAnimationTarget.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

using Core::Animations::AnimatorExtensions;
using Engine::Promise;

Engine::RectTransform* ToggledCollectTarget::AnimatedTarget() const {
    auto* marker = gameObject()->GetComponentInChildren<GFX::CollectAnimationTarget>(true);
    return marker ? marker->gameObject()->rectTransform() : nullptr;
}

Promise<> ToggledCollectTarget::Show(bool animated) {
    gameObject()->SetActive(true);
    Engine::Animator* a = animator.Get();
    if (!animated || a == nullptr) {
        return Promise<>::Resolved();
    }
    return AnimatorExtensions::TriggerAndWaitForState(a, openTrigger, openState).Catch([] {});
}

Promise<> ToggledCollectTarget::Hide(bool animated) {
    if (!animated) {
        gameObject()->SetActive(false);
        return Promise<>::Resolved();
    }
    Engine::Animator* a = animator.Get();
    // An immediate Hide leaves `animating` to the pending close: deactivation abandons that wait,
    // and its continuation clears the flag.
    if (animating || a == nullptr) {
        return Promise<>::Resolved();
    }
    animating = true;
    // The target may be destroyed before the wait settles, so the continuation holds a Ref and
    // checks it.
    Engine::Ref<ToggledCollectTarget> self(this);
    // Catch stands before Then so that an abandoned wait also clears `animating`; otherwise later
    // animated Hides would resolve without playing.
    return AnimatorExtensions::TriggerAndWaitForState(a, closeTrigger, closedState).Catch([] {}).Then([self] {
        if (ToggledCollectTarget* target = self.Get()) {
            target->animating = false;
        }
    });
}

void ToggledCollectTarget::SetReceiveAnimation() {
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(receiveTrigger);
    }
}

}  // namespace Tovu::UI
