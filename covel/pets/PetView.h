#pragma once

#include <memory>
#include <string>

#include "core/variables/IntVar.h"
#include "covel/pets/PetAnimationController.h"
#include "covel/pets/PetProgressView.h"
#include "covel/pets/PetsSuperModeCountdownView.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "server/models/PetProgressModel.h"
#include "server/timers/ICountdownTimerService.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

// One pet meter with its pet. Enabled, it shows the meter as the model stands: normal (the bar and an idle or
// anticipating pet), super (the bar hidden, particles, the countdown to the super mode's end) or run out
// (the countdown at zero, then after a moment the bar starts over with any excess). The slot flow animates
// the bar after a result and plays the pet's super-mode entry.
class PetView : public Engine::Behaviour {
public:
    static constexpr const char* kSuperModeActivatedSound = "pets_super_mode_activated";
    static constexpr const char* kSuperModeFinishedSound = "pets_super_mode_finished";
    // How long a run-out meter shows 00:00 before it starts over.
    static constexpr float kRunOutEmptyDelay = 1.5f;
    static constexpr float kSuperModeEntryTime = 0.7f;

    // The wait after a bar animation of a pet in super mode.
    float transitionAnimationTime = 0.267f;
    Engine::Ref<PetProgressView> progressView;
    // Optional.
    Engine::Ref<PetsSuperModeCountdownView> superTimeView;
    std::shared_ptr<User::PetProgressModel> progressModel;
    std::shared_ptr<Core::IntVar> betMultiplier;
    // Optional; shown exactly while the meter is in super mode.
    Engine::Ref<Engine::GameObject> superModeParticles;
    Engine::Ref<Engine::GameObject> characterHolder;
    // Unset: the first one among the children, inactive ones included.
    Engine::Ref<PetAnimationController> animationController;
    std::string runningTimerId;
    // Unset: the registered services (no sound without one).
    std::shared_ptr<Timers::ICountdownTimerService> timerService;
    std::shared_ptr<Audio::ISoundService> soundService;

    // The view's super state: its particles are showing (not the model's, which turns super as soon as a
    // result fills the meter, before the flow has shown it).
    bool IsSuper() const;
    // One spin at the current bet could fill the meter, and it is at least half full.
    bool ShouldAnticipate() const;
    PetAnimationController* AnimationController();

    // The bar animation after a result; ends at once while super mode hides the bar.
    Engine::Routine AnimatedProgress();
    void SetEmptyMode();

    // True when the flow should wait for the transition after the bar.
    virtual bool OnProgressAnimationComplete();
    virtual Engine::Routine EnterSuperModeAnimation();
    virtual void SetSuperMode(const std::string& bubbleTrigger);
    virtual void SetNormalMode();
    virtual void OnSuperTimerProgress(Timers::TimeSpan timeLeft);
    virtual void OnSuperTimeComplete();

protected:
    void OnEnable() override;
    void OnDisable() override;

    void SetCharacterState(PetAnimationController::State state);
    void PlaySound(const char* soundId);

private:
    // True, with an error line, when the model's super-mode end date is there but does not read: no
    // countdown can run from it.
    bool SuperEndDateUnreadable() const;
    void ShowCountdown(bool shown);
    void ShowParticles(bool shown);
    void CancelTimer();
    void EmptyAfterRunOut();
};

}  // namespace Tovu::Covel
