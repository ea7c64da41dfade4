#pragma once

#include <memory>
#include <string>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "engine/data/Json.h"

namespace Tovu::Audio {

// On entering its state: a looped play whose source is remembered in `audioSource`, or a single play that
// leaves `audioSource` as it was. On leaving, with `stopOnExit`, the remembered source is stopped, unless it
// has since been given another clip (effect sources are shared, so it would be someone else's sound).
// Controller files name it "PlaySoundOnEnterAnimationState".
class PlaySoundOnEnterAnimationState : public Engine::StateMachineBehaviour {
public:
    static constexpr const char* kTypeName = "PlaySoundOnEnterAnimationState";

    std::string soundId;
    bool loop = false;
    bool stopOnExit = false;
    Engine::Ref<Engine::AudioSource> audioSource;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    TOVU_JSON_RECORD(PlaySoundOnEnterAnimationState, (soundId), (loop), (stopOnExit))

private:
    std::shared_ptr<Engine::AudioClip> playedClip_;  // what the remembered source played when it was started
};

}  // namespace Tovu::Audio
