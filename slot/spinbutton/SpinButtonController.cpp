/*
 * Keeps the button in step with the auto-spin and spinning flags through subscriptions made on
 * enable and dropped on disable. Presses flow from the button's events into the auto-spin flag and
 * the request channel; notices from either flag flow back into RefreshState, which decides whether
 * the button can be pressed. Writes made here do not notify, so they do not run RefreshState by
 * themselves.
 */
#include "slot/spinbutton/SpinButtonController.h"

#include "core/services/ServiceLocator.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::Slot {

using UI::LongPressButton;

void SpinButtonController::Awake() {
    if (autoSpin) {
        autoSpin->SetValue(false);
    }
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
}

void SpinButtonController::OnEnable() {
    LongPressButton* button = longPressButtonTemplate ? longPressButtonTemplate(transform()) : nullptr;
    longPressButton = Engine::Ref<LongPressButton>(button);
    if (button != nullptr) {
        button->AllowLongPress(autoSpinUnlocked && autoSpinUnlocked->value);
    }
    RegisterListeners();
    // Subscriptions report later changes only, so the present flags are applied once by hand.
    RefreshState();
    if (button != nullptr) {
        button->Show(AutoSpinOn());
    }
}

void SpinButtonController::OnDisable() {
    UnregisterListeners();
    if (LongPressButton* button = longPressButton.Get()) {
        // Out of sight at once (a scripted press looks the button up by name), gone at the end of the frame.
        button->gameObject()->SetActive(false);
        Engine::Destroy(button->gameObject());
    }
    longPressButton = nullptr;
}

void SpinButtonController::RegisterListeners() {
    // Clearing first keeps a second call from doubling the handlers, which would make one press
    // request two spins.
    subscriptions_.Clear();
    if (LongPressButton* button = longPressButton.Get()) {
        subscriptions_.Add(button->SpinButtonLongPressed, this, &SpinButtonController::OnSpinLongPressed);
        subscriptions_.Add(button->SpinButtonPressed, this, &SpinButtonController::OnSpinPressed);
        subscriptions_.Add(button->ReleasedLongPressed, this, &SpinButtonController::OnLongPressReleased);
    }
    if (isSpinning) {
        subscriptions_.Add(isSpinning->Updated, this, &SpinButtonController::IsSpinning_Updated);
    }
    if (autoSpin) {
        subscriptions_.Add(autoSpin->Updated, this, &SpinButtonController::HandleAutoSpinUpdate);
    }
}

void SpinButtonController::UnregisterListeners() {
    subscriptions_.Clear();
}

void SpinButtonController::OnSpinPressed() {
    if (AutoSpinOn()) {
        autoSpin->SetValue(false);
        return;
    }
    if (soundService) {
        soundService->Play(Audio::SoundIds::ReelsSpinButton, 1, 1, false, 0);
    }
    RaiseRequest();
}

void SpinButtonController::OnSpinLongPressed() {
    // Already on means the run has begun, so another long press raises no further request.
    if (!autoSpin || autoSpin->value) {
        return;
    }
    // Set before the request, so whatever reads the flag in answer to it already finds auto-spin
    // on.
    autoSpin->SetValue(true);
    RaiseRequest();
}

void SpinButtonController::OnLongPressReleased() {
    if (autoSpin) {
        autoSpin->SetValue(false);
    }
}

void SpinButtonController::IsSpinning_Updated(bool /*spinning*/) {
    RefreshState();
}

void SpinButtonController::HandleAutoSpinUpdate(bool /*on*/) {
    RefreshState();
}

void SpinButtonController::RefreshState() {
    LongPressButton* button = longPressButton.Get();
    if (button == nullptr) {
        return;
    }
    if (AutoSpinOn()) {
        // Returns before the reset below, so a long-pressed button keeps its auto look throughout
        // the run.
        button->Interactable(true);
        return;
    }
    // A missing flag counts as no spin running, which leaves the button pressable.
    button->Interactable(!(isSpinning && isSpinning->value));
    if (button->state == LongPressButton::State::LongPressed) {
        button->ResetState();
    }
}

void SpinButtonController::RaiseRequest() {
    if (requestSpinEvent) {
        requestSpinEvent->Raise();
    }
}

}  // namespace Tovu::Slot
