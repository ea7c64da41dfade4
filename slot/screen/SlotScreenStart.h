#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Slot {

class SlotController;

// Prepares the reels when the slot screen starts: the strips are built and every reel shows a random
// symbol (SlotController::Init without a starting result).
class SlotScreenStart : public Engine::Behaviour {
public:
    Engine::Ref<SlotController> controller;

protected:
    void Start() override;
};

}  // namespace Tovu::Slot
