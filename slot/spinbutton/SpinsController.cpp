/*
 * Links three parties: the spin model, the bar's view and the countdown service. A model notice
 * goes to the view and then to ResetTimer; a finished countdown goes back into the model and from
 * there through UpdateSpins again. The stored timer id is the guard in this loop: while it is set,
 * no second countdown starts.
 */
#include "slot/spinbutton/SpinsController.h"

#include "core/services/ServiceLocator.h"

namespace Tovu::Slot {

void SpinsController::Awake() {
    if (spinConfig) {
        modelSubscription_.Add(spinConfig->Updated, this, &SpinsController::UpdateSpins);
    }
    if (!timerService) {
        timerService =
            Services::ServiceLocator::Require<Timers::ICountdownTimerService>("countdown timer service");
    }
}

void SpinsController::OnEnable() {
    if (!spinConfig) {
        return;
    }
    // Only the redraw waits for the spin to end; the countdown below restarts either way.
    if (!(isSpinning && isSpinning->value)) {
        UpdateSpins(spinConfig->value);
    }
    ResetTimer(spinConfig->value);
}

void SpinsController::OnDisable() {
    CancelTimer();
}

void SpinsController::OnDestroy() {
    modelSubscription_.Clear();
    // A countdown started while the bar was disabled must not outlive it either.
    CancelTimer();
}

void SpinsController::UpdateSpins(const User::SpinData& spinData) {
    if (SpinsView* view = spinsView.Get()) {
        view->SetSpinsData(spinData);
    }
    ResetTimer(spinData);
}

void SpinsController::ResetTimer(const User::SpinData& /*spinData*/) {
    if (!spinConfig || !spinConfig->value.nextFillTime) {
        CancelTimer();
        return;
    }
    if (countDownTimerId || !timerService) {
        return;
    }
    // The service may call back after this component is gone, so both callbacks go through a
    // checked Ref.
    const Engine::Ref<SpinsController> self(this);
    countDownTimerId = timerService->StartTimer(
        *spinConfig->value.nextFillTime,
        [self] {
            if (SpinsController* controller = self.Get()) {
                controller->CountdownTimerOnCompleteEvent();
            }
        },
        [self](Timers::TimeSpan left) {
            if (SpinsController* controller = self.Get()) {
                controller->CountdownTimerOnProgressEvent(left);
            }
        });
}

void SpinsController::CancelTimer() {
    if (!countDownTimerId) {
        return;
    }
    const std::string id = *countDownTimerId;
    // Cleared before the service is called, so the controller already counts as having no
    // countdown if Cancel leads back here.
    countDownTimerId.reset();
    if (timerService) {
        timerService->Cancel(id);
    }
}

void SpinsController::CountdownTimerOnProgressEvent(Timers::TimeSpan /*timeLeft*/) {
    SpinsView* view = spinsView.Get();
    if (view != nullptr && spinConfig) {
        view->UpdateCountdown(spinConfig->value);
    }
}

void SpinsController::CountdownTimerOnCompleteEvent() {
    // Must come first: OnTimerEnded can notify, and ResetTimer would start no next countdown while
    // the old id is still set.
    countDownTimerId.reset();
    if (!spinConfig) {
        return;
    }
    spinConfig->OnTimerEnded();
    // Needed when OnTimerEnded did not notify because the refill time had moved: this starts the
    // countdown to the new time.
    UpdateSpins(spinConfig->value);
}

void SpinsController::OnShieldExtraSpins(const std::string& message) {
    if (SpinsView* view = spinsView.Get()) {
        view->OnShieldExtraSpins(message);
    }
}

}  // namespace Tovu::Slot
