#pragma once

#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/data/Json.h"

namespace Tovu::Audio {

// Stops its sound, with the fade, on leaving its state.
// Controller files name it "StopSoundOnExitAnimationState".
class StopSoundOnExitAnimationState : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* kTypeName = "StopSoundOnExitAnimationState";

    std::string soundId;
    float fadeOutDuration = 0;

    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    TOVU_JSON_RECORD(StopSoundOnExitAnimationState, (soundId), (fadeOutDuration))
};

}  // namespace Tovu::Audio
