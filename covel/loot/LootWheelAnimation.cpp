/*
 * Turns start and stop calls into animator triggers and keeps the looping sound in step with them.
 * StopWheel stores the segment it was given, and the next StartWheel builds its trigger from that.
 * The delayed sound stop carries this object's tween key, so a new start or destruction can cancel
 * it.
 */
#include "covel/loot/LootWheelAnimation.h"

#include "core/services/ServiceLocator.h"
#include "engine/tween/Tweens.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

void LootWheelAnimation::Awake() {
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
}

void LootWheelAnimation::OnDestroy() {
    Engine::Tweens::Kill(Engine::TweenKey::Guarded(this));
    StopSound();
}

void LootWheelAnimation::StartWheel() {
    // A stop still waiting from the previous spin must not cut the new ratchet short.
    Engine::Tweens::Kill(Engine::TweenKey::Guarded(this));
    if (soundService) {
        audioSource = Engine::Ref<Engine::AudioSource>(soundService->Play(kSpinSound, 1, 1, true, 0));
        // Set even when Play returned no source, so that StopSound still runs and stops the sound
        // by id.
        soundPlaying_ = true;
    }
    if (animator) {
        animator->SetTrigger(triggerStartPrefix + std::to_string(lastIndex));
    }
}

void LootWheelAnimation::StopWheel(int index) {
    if (soundPlaying_) {
        Engine::Ref<LootWheelAnimation> self(this);
        Engine::Tweens::DelayedCall(kSoundStopDelay, [self] {
            if (self) {
                self->StopSound();
            }
        }).SetId(Engine::TweenKey::Guarded(this));
    }
    if (animator) {
        animator->SetTrigger(triggerendPrefix + std::to_string(index));
    }
    lastIndex = index;
}

void LootWheelAnimation::StopSound() {
    if (!soundPlaying_) {
        return;
    }
    // Cleared first, so a repeated call returns early and the sound is stopped once.
    soundPlaying_ = false;
    if (audioSource) {
        audioSource->Stop();
    } else if (soundService) {
        soundService->Stop(kSpinSound, 0);
    }
    audioSource = Engine::Ref<Engine::AudioSource>();
}

}  // namespace Tovu::Covel
