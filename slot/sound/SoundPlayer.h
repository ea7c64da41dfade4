#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Audio {

// A sound that scene events start and stop: the id, or the clip when no id is set.
class SoundPlayer : public Engine::Behaviour {
public:
    std::string soundId;
    std::shared_ptr<Engine::AudioClip> clip;

    void PlaySound();
    // Stops the id at once.
    void StopSound();
};

}  // namespace Tovu::Audio
