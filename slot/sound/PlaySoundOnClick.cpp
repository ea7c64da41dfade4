/*
 * Starts the sound on the press itself, without waiting for the release.
 */
#include "slot/sound/PlaySoundOnClick.h"

#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

void PlaySoundOnClick::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    AudioExtensions::PlaySound(soundId);
}

}  // namespace Tovu::Audio
