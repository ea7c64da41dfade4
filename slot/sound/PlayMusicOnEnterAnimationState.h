#pragma once

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/data/Json.h"

namespace Tovu::Audio {

// Switches the music to its sound on entering its state.
// Controller files name it "PlayMusicOnEnterAnimationState".
class PlayMusicOnEnterAnimationState : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* kTypeName = "PlayMusicOnEnterAnimationState";

    std::string soundId;
    float crossFadeTime = 0;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;

    TOVU_JSON_RECORD(PlayMusicOnEnterAnimationState, (soundId), (crossFadeTime))
};

}  // namespace Tovu::Audio
