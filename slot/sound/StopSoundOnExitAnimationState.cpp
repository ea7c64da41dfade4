/*
 * Passes this behaviour's own id and fade to AudioExtensions; animator, state info and layer are
 * ignored, so leaving acts alike on any layer.
 */
#include "slot/sound/StopSoundOnExitAnimationState.h"

#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

void StopSoundOnExitAnimationState::OnStateExit(Engine::Animator& /*animator*/,
                                                const Engine::AnimatorStateInfo& /*stateInfo*/,
                                                int /*layerIndex*/) {
    AudioExtensions::StopSound(soundId, fadeOutDuration);
}

}  // namespace Tovu::Audio
