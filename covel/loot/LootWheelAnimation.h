#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Audio {
class ISoundService;
}

namespace Tovu::Covel {

// The loot wheel's motion, as animator triggers: "spin_<i>" starts it turning from segment i (the one it
// rests on), "end_<i>" brings it to rest on segment i. The wheel's looping ratchet plays from the start until
// shortly after the stop. Main thread only.
class LootWheelAnimation : public Engine::Behaviour {
public:
    static constexpr const char* triggerStartPrefix = "spin_";
    static constexpr const char* triggerendPrefix = "end_";
    static constexpr const char* kSpinSound = "loot_wheel_spin";
    // How long the ratchet keeps playing after the stop (real time).
    static constexpr float kSoundStopDelay = 0.15f;

    Engine::Ref<Engine::Animator> animator;
    // The segment the wheel rests on; a new wheel rests on its first segment.
    int lastIndex = 0;
    // Seconds from the start until the wheel turns at full speed, and from the stop until it rests.
    float startWheelAnimationTime = 0.633f;
    float endWheelAnimationTime = 1.383f;
    // The ratchet while it plays (null when the sound service gave no source).
    Engine::Ref<Engine::AudioSource> audioSource;
    // Read from the service locator when the wheel wakes if left unset.
    std::shared_ptr<Audio::ISoundService> soundService;

    void StartWheel();
    void StopWheel(int index);

    // The ratchet was started and not stopped yet.
    bool soundPlaying() const { return soundPlaying_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopSound();

    bool soundPlaying_ = false;
};

}  // namespace Tovu::Covel
