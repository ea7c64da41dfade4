#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "slot/sound/AudioSourceData.h"

namespace Tovu::Audio {

// Shortcuts any component may call to play, loop or stop a sound through the registered sound service. Each
// does nothing, and gives null, while no sound service is registered.
class AudioExtensions {
public:
    AudioExtensions() = delete;

    // Once at full volume and normal pitch.
    static Engine::AudioSource* PlaySound(const std::string& soundId);
    static Engine::AudioSource* PlaySound(const std::shared_ptr<Engine::AudioClip>& clip);
    // Looped at full volume and normal pitch.
    static Engine::AudioSource* PlayLoopSound(const std::string& soundId);
    static Engine::AudioSource* PlaySound(const std::string& soundId, const AudioSourceData& data);
    static Engine::AudioSource* PlayMusic(const std::string& soundId, float crossFadeTime);
    static Engine::AudioSource* PlayDefaultMusic(float crossFadeTime);
    static void StopSound(const std::string& soundId, float fadeOutDuration);
    static void StopSound(const std::shared_ptr<Engine::AudioClip>& clip, float fadeOutDuration);
};

}  // namespace Tovu::Audio
