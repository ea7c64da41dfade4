/*
 * Destroys its object once none of the particle systems collected in Awake, inactive children
 * included, is alive, and also when it is disabled. With no systems the first Update does so.
 */
#include "slot/gfx/ParticlesAutoDestroy.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::GFX {

void ParticlesAutoDestroy::Awake() {
    particles.clear();
    for (Engine::ParticleSystem* system : GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        particles.emplace_back(system);
    }
}

bool ParticlesAutoDestroy::AnyAlive() const {
    for (const auto& system : particles) {
        if (system && system->IsAlive(false)) {
            return true;
        }
    }
    return false;
}

void ParticlesAutoDestroy::Update() {
    if (done_ || AnyAlive()) {
        return;
    }
    // Set first, so Destroyed is raised at most once; the OnDisable path does not raise it.
    done_ = true;
    DestroyObject();
    Destroyed.Raise();
}

void ParticlesAutoDestroy::OnDisable() {
    DestroyObject();
}

void ParticlesAutoDestroy::DestroyObject() {
    if (!gameObject()->IsBeingDestroyed()) {
        Engine::Destroy(gameObject());
    }
}

}  // namespace Tovu::GFX
