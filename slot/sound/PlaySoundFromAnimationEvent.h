#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/base/Object.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Audio {

// Sounds started and stopped by clip events of its object's animator:
//   "StartSoundFromTrigger" (string: the sound id) plays the id;
//   "StopSoundFromTrigger" (string: the sound id) stops it at once;
//   "PlayAudioClip" (string: the resource path of a clip) plays that clip once through the engine's one-shot
//   playback, past the sound service and the sound-effects switch; a path that is not a clip is ignored.
class PlaySoundFromAnimationEvent : public Engine::Behaviour, public Engine::AnimationEventReceiver {
public:
    PlaySoundFromAnimationEvent();

    void StartSoundFromTrigger(const std::string& soundId);
    void StopSoundFromTrigger(const std::string& soundId);
    // Plays `data` once at the world origin when it is an audio clip; anything else is ignored.
    void PlayAudioClip(const std::shared_ptr<Engine::Object>& data);
};

}  // namespace Tovu::Audio
