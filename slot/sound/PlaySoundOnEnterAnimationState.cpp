/*
 * Entering the state starts the sound and, for a loop, stores the source together with the clip it
 * was given; leaving compares the two again before it stops anything.
 */
#include "slot/sound/PlaySoundOnEnterAnimationState.h"

#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

void PlaySoundOnEnterAnimationState::OnStateEnter(Engine::Animator& /*animator*/,
                                                  const Engine::AnimatorStateInfo& /*stateInfo*/,
                                                  int /*layerIndex*/) {
    if (loop) {
        Engine::AudioSource* source = AudioExtensions::PlayLoopSound(soundId);
        audioSource = source;
        // Read back from the source, because only the sound id is known here. Without a source
        // both fields end up empty, and leaving stops nothing.
        playedClip_ = source != nullptr ? source->clip() : nullptr;
    } else {
        AudioExtensions::PlaySound(soundId);
    }
}

void PlaySoundOnEnterAnimationState::OnStateExit(Engine::Animator& /*animator*/,
                                                 const Engine::AnimatorStateInfo& /*stateInfo*/,
                                                 int /*layerIndex*/) {
    if (!stopOnExit) {
        return;
    }
    Engine::AudioSource* source = audioSource.Get();
    if (source != nullptr && source->clip() == playedClip_) {
        source->Stop();
    }
}

}  // namespace Tovu::Audio
