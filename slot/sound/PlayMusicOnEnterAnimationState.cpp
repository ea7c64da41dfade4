/*
 * Passes its sound id and cross-fade time to the shared music call on entering the state; the
 * animator's arguments are not used.
 */
#include "slot/sound/PlayMusicOnEnterAnimationState.h"

#include "slot/sound/AudioExtensions.h"

namespace Tovu::Audio {

void PlayMusicOnEnterAnimationState::OnStateEnter(Engine::Animator& /*animator*/,
                                                  const Engine::AnimatorStateInfo& /*stateInfo*/,
                                                  int /*layerIndex*/) {
    AudioExtensions::PlayMusic(soundId, crossFadeTime);
}

}  // namespace Tovu::Audio
