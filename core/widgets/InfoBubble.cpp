/*
 * Runs one showing of the bubble at a time, from activation through tweens to a settled promise. A
 * tap, a finished fade-out and Hide all end in deactivating the object, and OnDisable is the
 * common point that stops the tweens and settles what is still pending. The tweens share the
 * bubble as id, so one kill ends them together.
 */
#include "core/widgets/InfoBubble.h"

#include "engine/base/Exception.h"
#include "engine/device/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {

Engine::Promise<> InfoBubble::Show() {
    if (gameObject()->activeInHierarchy()) {
        return Engine::Promise<>::Resolved();
    }
    // Replaced before activation, so whatever closes the bubble from here on settles this
    // showing's promise and not the last one's.
    lifeCyclePromise = Engine::Promise<>();
    const Engine::Promise<> promise = lifeCyclePromise;
    gameObject()->SetActive(true);
    FadeIn();
    if (autoCloseTime > 0) {
        FadeOut(autoCloseTime);
    }
    return promise;
}

void InfoBubble::Hide(float delay) {
    if (delay <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    // Earlier tweens are not cancelled: with an auto-close still waiting, whichever fade-out ends
    // first closes the bubble.
    FadeOut(delay);
}

void InfoBubble::FadeIn() {
    Engine::Ref<Engine::CanvasGroup> group(&Group());
    Engine::Tweens::To<float>([group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); },
                              1.f, fadeInDuration)
        .SetId(this)
        .SetTarget(group.Raw());
}

void InfoBubble::FadeOut(float delay) {
    Engine::Ref<Engine::CanvasGroup> group(&Group());
    Engine::Ref<InfoBubble> self(this);
    Engine::Tweens::To<float>([group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); },
                              0.f, fadeOutDuration)
        .SetDelay(delay)
        .SetId(this)
        .SetTarget(group.Raw())
        .OnComplete([self] {
            // The tween system holds this callback, so the reference is checked in case the bubble
            // was destroyed meanwhile.
            if (self) {
                self->Resolve();
            }
        });
}

void InfoBubble::Resolve() {
    // Hidden first, so that whoever hears the promise finds the bubble closed and may show it again; a
    // showing begun by a handler keeps its own promise.
    const Engine::Promise<> showing = lifeCyclePromise;
    gameObject()->SetActive(false);
    if (showing.IsPending()) {
        showing.Resolve();
    }
}

void InfoBubble::Update() {
    if (closeOnTap && Engine::Input::GetPointerDown()) {
        KillTweens();
        Resolve();
    }
}

void InfoBubble::OnDisable() {
    // Killed before the promise resolves: a handler may show the bubble again, and a later kill
    // would take the new showing's tweens, which have the same id.
    KillTweens();
    const Engine::Promise<> showing = lifeCyclePromise;
    if (showing.IsPending()) {
        showing.Resolve();
    }
}

Engine::CanvasGroup& InfoBubble::Group() {
    if (!canvasGroup) {
        canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    if (!canvasGroup) {
        throw Engine::NullReferenceError("The bubble '" + gameObject()->name() + "' has no canvas group");
    }
    return *canvasGroup;
}

void InfoBubble::KillTweens() {
    Engine::Tweens::Kill(Engine::TweenKey(this));
}

}  // namespace Tovu::UI
