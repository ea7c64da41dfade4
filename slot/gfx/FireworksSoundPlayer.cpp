/*
 * Compares the live particle count with the previous frame's and plays the sound on a drop.
 */
#include "slot/gfx/FireworksSoundPlayer.h"

#include "engine/scene/GameObject.h"
#include "slot/sound/AudioExtensions.h"

namespace Tovu::GFX {

void FireworksSoundPlayer::OnEnable() {
    ps = GetComponent<Engine::ParticleSystem>();
    lastParticlesCount = 0;
}

void FireworksSoundPlayer::Update() {
    if (!ps) {
        return;
    }
    const int count = ps->particleCount();
    // Births offset deaths: losing 3 while gaining 1 plays the sound, losing 3 while gaining 3
    // does not.
    if (count < lastParticlesCount) {
        Audio::AudioExtensions::PlaySound(sfxId);
    }
    lastParticlesCount = count;
}

}  // namespace Tovu::GFX
