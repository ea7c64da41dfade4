/*
 * Passes this behaviour's own id and fade to AudioExtensions; animator, state info and layer are
 * ignored, so entering acts alike on any layer.
 */
#include "slot/sound/StopSoundOnEnterAnimationState.h"

#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

void StopSoundOnEnterAnimationState::OnStateEnter(Engine::Animator& /*animator*/,
                                                  const Engine::AnimatorStateInfo& /*stateInfo*/,
                                                  int /*layerIndex*/) {
    AudioExtensions::StopSound(soundId, fadeOutDuration);
}

}  // namespace Tovu::Audio
