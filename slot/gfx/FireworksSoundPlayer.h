#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::GFX {

// Plays its sound whenever particles of the particle system on its object die (the pop of a firework): on
// every frame in which there are fewer live particles than on the frame before.
class FireworksSoundPlayer : public Engine::Behaviour {
public:
    int lastParticlesCount = 0;
    Engine::Ref<Engine::ParticleSystem> ps;
    std::string sfxId;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Tovu::GFX
