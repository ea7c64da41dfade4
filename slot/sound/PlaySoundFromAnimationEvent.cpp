/*
 * Registers three handlers by event name in the constructor; each takes the event's string, as a
 * sound id or as a resource path, and passes it to the method of the same name.
 */
#include "slot/sound/PlaySoundFromAnimationEvent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

PlaySoundFromAnimationEvent::PlaySoundFromAnimationEvent() {
    OnAnimationEvent("StartSoundFromTrigger", [this](const std::string& id) { StartSoundFromTrigger(id); });
    OnAnimationEvent("StopSoundFromTrigger", [this](const std::string& id) { StopSoundFromTrigger(id); });
    OnAnimationEvent("PlayAudioClip", [this](const std::string& path) {
        // An event without a path ends here, before any asset is looked up.
        if (!path.empty()) {
            PlayAudioClip(Engine::AssetReference::IfPresent<Engine::Object>(path));
        }
    });
}

void PlaySoundFromAnimationEvent::StartSoundFromTrigger(const std::string& soundId) {
    AudioExtensions::PlaySound(soundId);
}

void PlaySoundFromAnimationEvent::StopSoundFromTrigger(const std::string& soundId) {
    AudioExtensions::StopSound(soundId, 0);
}

void PlaySoundFromAnimationEvent::PlayAudioClip(const std::shared_ptr<Engine::Object>& data) {
    // The cast gives null for a null object as well as for one of another type, so both end
    // without a sound.
    if (auto clip = std::dynamic_pointer_cast<Engine::AudioClip>(data)) {
        Engine::AudioSource::PlayClipAtPoint(std::move(clip), Engine::Vec3{});
    }
}

}  // namespace Tovu::Audio
