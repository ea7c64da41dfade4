/*
 * Connects the engine's per-object callbacks to the hooks a concrete popup overrides, and gives
 * popups a close animation they can wait on.
 */
#include "core/popups/BasePromisePopup.h"

#include "core/animation/AnimatorExtensions.h"
#include "engine/time/Time.h"

namespace Tovu::Core {

Engine::Promise<> BasePromisePopup::AnimateClose() {
    Engine::Animator* a = animator.Get();
    // A popup without an animator still gets a promise, so code chained after the close runs
    // either way.
    if (a == nullptr) {
        return Engine::Promise<>::Resolved();
    }
    return Animations::AnimatorExtensions::TriggerAndWaitForState(a, closeTrigger, closedState);
}

void BasePromisePopup::CloseButtonClicked() {
    ClosePopupRequested();
}

void BasePromisePopup::BindCloseRequest(Engine::Button* button) {
    if (button != nullptr) {
        button->onClick.Add(this, &BasePromisePopup::CloseButtonClicked);
    }
}

void BasePromisePopup::Awake() {
    BindCloseRequest(closeButton.Get());
    OnAwake();
}

void BasePromisePopup::Update() {
    promiseTimer.Update(Engine::Time::deltaTime());
    OnUpdate();
}

}  // namespace Tovu::Core
