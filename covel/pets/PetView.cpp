/*
 * Coordinates a pet's bar, character, particles, countdown and sounds from one progress model.
 * Enabling chooses between normal, super and run-out display. Super mode hands its end date to the
 * countdown service, whose completion leads to OnSuperTimeComplete and, after a pause, to
 * EmptyAfterRunOut, which opens the next round. During play the flow awaits AnimatedProgress,
 * which asks the virtual OnProgressAnimationComplete what follows the bar, so a derived pet can
 * react differently. The id in runningTimerId stands for the one countdown this view owns.
 */
#include "covel/pets/PetView.h"

#include <chrono>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/Iso8601.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {

using State = PetAnimationController::State;

bool PetView::IsSuper() const {
    const Engine::GameObject* particles = superModeParticles.Get();
    return particles && particles->activeSelf();
}

bool PetView::ShouldAnticipate() const {
    if (!progressModel || !betMultiplier) {
        return false;
    }
    // At 6 of 10 with 4 missing, a bet of 4 is enough and a bet of 3 is not; at 4 of 10 the ratio
    // rules out any bet. The upper bound keeps an already full meter from anticipating.
    const float ratio = progressModel->ProgressRatio();
    return betMultiplier->value >= progressModel->AmountToMax() && ratio >= 0.5f && ratio < 1.f;
}

// Searched for on first need and then kept, so a controller assigned beforehand takes precedence
// over the search.
PetAnimationController* PetView::AnimationController() {
    if (!animationController) {
        animationController = Engine::Ref<PetAnimationController>(
            gameObject()->GetComponentInChildren<PetAnimationController>(true));
    }
    return animationController.Get();
}

void PetView::OnEnable() {
    if (!timerService) {
        timerService = Services::ServiceLocator::TryGetS<Timers::ICountdownTimerService>();
    }
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
    // The character must be active before a state is set below, because the controller starts its
    // idle loop only while active and enabled.
    if (Engine::GameObject* character = characterHolder.Get()) {
        character->SetActive(true);
    }
    if (PetAnimationController* controller = AnimationController()) {
        controller->Init();
    }
    if (!progressModel) {
        return;
    }
    // Tested before the super and run-out cases, so that neither is chosen on the strength of a
    // date that cannot be read.
    if (SuperEndDateUnreadable()) {
        // Neither in super mode nor run out: the meter stands as it is, without a countdown.
        SetNormalMode();
        return;
    }
    if (progressModel->IsSuper()) {
        SetSuperMode(PetProgressView::kBubbleOn);
    } else if (progressModel->HasSuperModeFinished()) {
        OnSuperTimeComplete();
    } else {
        SetNormalMode();
    }
}

void PetView::OnDisable() {
    CancelTimer();
    Engine::Tweens::Kill(Engine::TweenKey(gameObject()));
}

Engine::Routine PetView::AnimatedProgress() {
    PetProgressView* bar = progressView.Get();
    if (!bar || !bar->Visible()) {
        co_return;
    }
    co_await bar->AnimateProgress();
    // The hook runs only after the fill has arrived, so a change of mode made in it does not cut
    // the bar's animation short.
    if (OnProgressAnimationComplete()) {
        co_await Engine::WaitForSeconds(transitionAnimationTime);
    }
}

void PetView::SetEmptyMode() {
    if (PetProgressView* bar = progressView.Get()) {
        bar->SetEmpty();
    }
}

bool PetView::OnProgressAnimationComplete() {
    if (ShouldAnticipate()) {
        SetCharacterState(State::Anticipate);
        return false;
    }
    return IsSuper();
}

Engine::Routine PetView::EnterSuperModeAnimation() {
    SetCharacterState(State::StartAttack);
    co_await Engine::WaitForSeconds(kSuperModeEntryTime);
}

void PetView::SetSuperMode(const std::string& bubbleTrigger) {
    PetProgressView* bar = progressView.Get();
    // Read before Hide clears the flag: the sound marks the change from a visible bar, and a
    // repeated call, as on enabling again, stays silent.
    if (bar && bar->Visible()) {
        PlaySound(kSuperModeActivatedSound);
    }
    if (bar) {
        bar->Hide(bubbleTrigger);
    }
    SetCharacterState(State::TimerOn);
    ShowParticles(true);
    // The pose and the particles are set whatever the model says; the countdown needs a model that
    // is super.
    if (!progressModel || !progressModel->IsSuper()) {
        return;
    }
    ShowCountdown(true);
    // Fills in the time left now, so the countdown does not show an old value until the service
    // first reports.
    OnSuperTimerProgress(progressModel->TimeLeft());
    // A countdown from an earlier call is dropped before its id is overwritten; otherwise it could
    // no longer be cancelled.
    CancelTimer();
    const std::optional<Engine::UtcTime> end = Engine::Iso8601::Parse(progressModel->SuperEndDate());
    if (!end || !timerService) {
        return;
    }
    // The service keeps the callbacks, so they reach the view through a Ref and do nothing once it
    // is gone.
    const Engine::Ref<PetView> self(this);
    runningTimerId = timerService->StartTimer(
        *end,
        [self] {
            if (PetView* view = self.Get()) {
                // This countdown is over, so its id is forgotten before the next step and
                // CancelTimer has nothing left to cancel.
                view->runningTimerId.clear();
                view->OnSuperTimeComplete();
            }
        },
        [self](Timers::TimeSpan left) {
            if (PetView* view = self.Get()) {
                view->OnSuperTimerProgress(left);
            }
        });
}

bool PetView::SuperEndDateUnreadable() const {
    if (!progressModel) {
        return false;
    }
    const std::string& date = progressModel->SuperEndDate();
    // A missing date is an ordinary case and logs nothing; only text that is present but does not
    // parse is reported.
    if (date.empty() || Engine::Iso8601::Parse(date)) {
        return false;
    }
    // The text came from the server: only its start is quoted.
    Core::Logger::TovuLogger::Error("The pet's super mode end date \"" + date.substr(0, 64) +
                                    "\" is not a date; its countdown is hidden");
    return true;
}

void PetView::SetNormalMode() {
    if (PetProgressView* bar = progressView.Get()) {
        bar->SetIdle();
    }
    ShowCountdown(false);
    SetCharacterState(ShouldAnticipate() ? State::Anticipate : State::Idle);
    ShowParticles(false);
}

void PetView::OnSuperTimerProgress(Timers::TimeSpan timeLeft) {
    if (PetsSuperModeCountdownView* countdown = superTimeView.Get()) {
        countdown->UpdateView(timeLeft);
    }
}

void PetView::OnSuperTimeComplete() {
    ShowParticles(false);
    ShowCountdown(true);
    OnSuperTimerProgress(Timers::TimeSpan::zero());
    if (PetProgressView* bar = progressView.Get()) {
        // The bubble keeps any excess on show during the pause, until SetEmpty lets it flow into
        // the bar.
        bar->Hide(PetProgressView::kBubbleOn);
    }
    const Engine::Ref<PetView> self(this);
    Engine::Tweens::DelayedCall(kRunOutEmptyDelay, [self] {
        PetView* view = self.Get();
        // The pet may have been hidden during the pause; the round is then not restarted here, and
        // enabling decides afresh from the model.
        if (view && view->gameObject()->activeInHierarchy()) {
            view->EmptyAfterRunOut();
        }
    }).SetTarget(this);
}

void PetView::EmptyAfterRunOut() {
    // The new maximum has to be in the model before SetEmpty computes the fill: 4 carried over
    // into a next maximum of 20 fills the bar to 0.2, whereas the old maximum of 10 would give
    // 0.4.
    if (progressModel && progressModel->value.nextMaxProgress) {
        Data::PetProgressData data = progressModel->value;
        data.maxProgress = *data.nextMaxProgress;
        progressModel->SetValue(data);
    }
    if (PetProgressView* bar = progressView.Get()) {
        bar->SetEmpty();
    }
    ShowCountdown(false);
    SetCharacterState(State::Empty);
    PlaySound(kSuperModeFinishedSound);
}

void PetView::SetCharacterState(State state) {
    if (PetAnimationController* controller = AnimationController()) {
        controller->SetState(state);
    }
}

void PetView::PlaySound(const char* soundId) {
    if (soundService) {
        soundService->Play(soundId, 1.f, 1.f, false, 0.f);
    }
}

void PetView::ShowCountdown(bool shown) {
    if (PetsSuperModeCountdownView* countdown = superTimeView.Get()) {
        countdown->gameObject()->SetActive(shown);
    }
}

void PetView::ShowParticles(bool shown) {
    if (Engine::GameObject* particles = superModeParticles.Get()) {
        particles->SetActive(shown);
    }
}

void PetView::CancelTimer() {
    if (runningTimerId.empty()) {
        return;
    }
    // The id is copied because the member is emptied before the service is called; with no id
    // left, a second call returns early.
    const std::string id = runningTimerId;
    runningTimerId.clear();
    if (timerService) {
        timerService->Cancel(id);
    }
}

}  // namespace Tovu::Covel
