#pragma once

#include <memory>

#include "core/variables/BoolVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Slot {

// On the slot screen's root: each time it is enabled it activates the slot controller's object, unless the
// tutorial is switched on and its stored state is "started" (the tutorial then runs the slot itself).
class SlotContainer : public Engine::Behaviour {
public:
    // The slot controller, by the component it is: only its object is used.
    Engine::Ref<Engine::Behaviour> slotController;
    // The tutorial switch; null counts as off.
    std::shared_ptr<Core::BoolVar> ftueEnabled;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Slot
