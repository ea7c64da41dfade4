/*
 * Binds each sound-related animator state behaviour class to a type name with the engine, so that
 * a controller file can ask for one by text.
 */
#include "slot/sound/SoundBehaviourTypes.h"

#include "slot/sound/PlayMusicOnEnterAnimationState.h"
#include "slot/sound/PlaySoundOnEnterAnimationState.h"
#include "slot/sound/StopSoundOnEnterAnimationState.h"
#include "slot/sound/StopSoundOnExitAnimationState.h"

namespace Tovu::Audio {

void RegisterSoundBehaviourTypes() {
    using Engine::StateMachineBehaviour;
    // Each name is read from the class's own constant, so the registered text follows the class.
    StateMachineBehaviour::RegisterType<PlaySoundOnEnterAnimationState>(
        PlaySoundOnEnterAnimationState::kTypeName);
    StateMachineBehaviour::RegisterType<StopSoundOnEnterAnimationState>(
        StopSoundOnEnterAnimationState::kTypeName);
    StateMachineBehaviour::RegisterType<StopSoundOnExitAnimationState>(
        StopSoundOnExitAnimationState::kTypeName);
    StateMachineBehaviour::RegisterType<PlayMusicOnEnterAnimationState>(
        PlayMusicOnEnterAnimationState::kTypeName);
}

}  // namespace Tovu::Audio
