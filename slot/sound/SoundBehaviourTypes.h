#pragma once

namespace Tovu::Audio {

// Makes the sound state behaviours nameable in animator controller files: "PlaySoundOnEnterAnimationState"
// (members "soundId", "loop", "stopOnExit"), "StopSoundOnEnterAnimationState" and
// "StopSoundOnExitAnimationState" ("soundId", "fadeOutDuration"), "PlayMusicOnEnterAnimationState"
// ("soundId", "crossFadeTime"). Call once at start, before controllers load; calling again changes nothing.
void RegisterSoundBehaviourTypes();

}  // namespace Tovu::Audio
