/*
 * Hands playing and stopping on to AudioExtensions and keeps no playing state; the stop's 0 is its
 * fade-out time.
 */
#include "slot/sound/SoundPlayer.h"

#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

void SoundPlayer::PlaySound() {
    if (soundId.empty()) {
        AudioExtensions::PlaySound(clip);
    } else {
        AudioExtensions::PlaySound(soundId);
    }
}

void SoundPlayer::StopSound() {
    AudioExtensions::StopSound(soundId, 0);
}

}  // namespace Tovu::Audio
