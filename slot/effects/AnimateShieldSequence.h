#pragma once

#include <memory>

#include "engine/async/Routine.h"
#include "engine/scene/Transform.h"
#include "server/models/ShieldModel.h"

namespace Tovu::Slot {

// The shield flight of a defence result: a shield flies from `animationParent` to the shield slot of the
// total the model now holds (the slot has stored it silently), under the "Shields" highlight, and the model
// is notified when it lands (the shield icons redraw then).
class AnimateShieldSequence {
public:
    AnimateShieldSequence() = delete;

    // Routine: ends when the flight has settled, landed or failed, and the model has been notified.
    static Engine::Routine Perform(Engine::Transform* animationParent,
                                   std::shared_ptr<User::ShieldModel> shieldModel);
    // The fly destination of a total: "Shield1" for 0, "Shield2" for 1, "Shield3" for more.
    static const char* TargetFor(int amount);
};

}  // namespace Tovu::Slot
