#pragma once

#include <functional>
#include <memory>

#include "core/events/GameEvent.h"
#include "core/ui/LongPressButton.h"
#include "core/variables/BoolVar.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Slot {

// The slot's spin button: turns presses into spin requests and switches auto-spin on and off. A press
// requests one spin (with the "reels_spin_button" sound); holding the button, when auto-spin is unlocked,
// turns auto-spin on and requests a spin (the slot refuses it while the press's own spin runs, which then
// goes on as the run's first spin); the next press while auto-spin is on ends it and requests nothing.
//
// The button itself is made from `longPressButtonTemplate` under this object each time the controller is
// enabled and destroyed each time it is disabled, so a screen that comes back shows the button as the
// flags are now (the auto look while auto-spin runs). The button's writes to the auto-spin flag never
// notify; the slot controller and the bet button notify when they switch it off.
//
// Interactable: always while auto-spin is on (so a press can end it); otherwise exactly while no spin runs.
// A button still in its long-pressed state when auto-spin is off gets the "back" look but keeps that state,
// so its next press only leaves it. Main thread only.
class SpinButtonController : public Engine::Behaviour {
public:
    // Makes the actual button under `parent` and returns it (null: no button).
    using ButtonTemplate = std::function<UI::LongPressButton*(Engine::Transform* parent)>;

    ButtonTemplate longPressButtonTemplate;
    // The button made from the template while the controller is enabled; none otherwise.
    Engine::Ref<UI::LongPressButton> longPressButton;
    // The request-spin channel the slot controller hears.
    std::shared_ptr<Core::Events::GameEvent> requestSpinEvent;
    std::shared_ptr<Core::BoolVar> autoSpin;
    std::shared_ptr<Core::BoolVar> isSpinning;
    // Whether the player may hold for auto-spin; none counts as locked.
    std::shared_ptr<Core::BoolVar> autoSpinUnlocked;
    // Left unset: the registered sound service, taken when the controller wakes; none: no sound.
    std::shared_ptr<Audio::ISoundService> soundService;

    void OnSpinPressed();
    void OnSpinLongPressed();
    void OnLongPressReleased();
    void IsSpinning_Updated(bool spinning);
    void HandleAutoSpinUpdate(bool on);
    void RefreshState();
    // The button's three events and the two flags.
    void RegisterListeners();
    void UnregisterListeners();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool AutoSpinOn() const { return autoSpin && autoSpin->value; }
    void RaiseRequest();

    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Slot
