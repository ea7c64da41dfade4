#pragma once

#include <memory>

#include "core/events/GameEvent.h"
#include "core/ui/LongPressButton.h"
#include "core/variables/BoolVar.h"
#include "engine/base/Math.h"
#include "engine/scene/Transform.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/spinbutton/SpinButtonController.h"

namespace Tovu::Slot {

// What the spin button is wired to. The game scene takes the channel and the two slot flags from the shared
// assets and the unlock flag from the player model; a test hands in its own.
struct SpinButtonWiring {
    std::shared_ptr<Core::Events::GameEvent> requestSpinEvent;
    std::shared_ptr<Core::BoolVar> autoSpin;
    std::shared_ptr<Core::BoolVar> isSpinning;
    std::shared_ptr<Core::BoolVar> autoSpinUnlocked;
    // Null: the registered sound service.
    std::shared_ptr<Audio::ISoundService> soundService;
    float longPressThreshold = 1;
    // The button's centre, from the centre of `parent`.
    Engine::Vec2 position{0, -250};
};

// The names of the spin button's objects.
struct SpinButtonNames {
    static constexpr const char* Controller = "SpinButtonController";
    // The pressable object: scripted runs press it by this name; also its highlight id.
    static constexpr const char* Button = "SpinButton";
    static constexpr const char* Banner = "HoldForAutoSpin";
    static constexpr const char* AutoLabel = "AutoSpinLabel";
    static constexpr const char* Art = "Art/Buttons/Spin";
};

// The button itself under `parent`: "SpinButton", the "Art/Buttons/Spin" picture (a plain orange box with
// "SPIN" while the art is missing) with the press logic, the highlight id "SpinButton", an animator whose
// long-press and auto looks show the "AUTO" badge, and the "HOLD FOR AUTO SPIN" banner under it.
UI::LongPressButton* BuildLongPressSpinButton(Engine::Transform* parent, float longPressThreshold = 1);

// The spin button under `parent`: a controller object ("SpinButtonController", placed at
// `wiring.position`) that makes the button above each time it is enabled. Builds in its own build scope, so
// it may run inside a scene build or on its own.
SpinButtonController* BuildSpinButton(Engine::Transform* parent, const SpinButtonWiring& wiring);

}  // namespace Tovu::Slot
