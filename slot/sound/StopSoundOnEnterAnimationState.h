#pragma once

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/data/Json.h"

namespace Tovu::Audio {

// Stops its sound, with the fade, on entering its state.
// Controller files name it "StopSoundOnEnterAnimationState".
class StopSoundOnEnterAnimationState : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* kTypeName = "StopSoundOnEnterAnimationState";

    std::string soundId;
    float fadeOutDuration = 0;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;

    TOVU_JSON_RECORD(StopSoundOnEnterAnimationState, (soundId), (fadeOutDuration))
};

}  // namespace Tovu::Audio
