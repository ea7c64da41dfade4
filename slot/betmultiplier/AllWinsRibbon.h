#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Slot {

// The "all wins multiplied" ribbon of the slot screen, shown while the chosen bet is above x1. The bet button
// shows and hides it when it is pressed; what it says follows the shared multiplier on its own.
class AllWinsRibbon : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> animator;
    // Set on the animator each time the ribbon is shown.
    std::string trigger;

    // Activates the ribbon's object and sets the trigger (when it has an animator).
    void Activate();
    void Deactivate();
};

}  // namespace Tovu::Slot
