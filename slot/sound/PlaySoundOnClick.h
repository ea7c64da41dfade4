#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Tovu::Audio {

// Plays its sound on every pointer-down on its object.
class PlaySoundOnClick : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    std::string soundId;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
};

}  // namespace Tovu::Audio
