/*
 * Awake takes one snapshot of the particle systems, Update polls it each frame until nothing in it
 * lives, and both Update and OnDisable end in the same guarded destroy.
 */
#include "engine/fx/ParticlesAutoDestroy.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

void ParticlesAutoDestroy::Awake() {
    particles.clear();
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) {
        particles.emplace_back(system);
    }
}

bool ParticlesAutoDestroy::AnyAlive() const {
    for (const auto& system : particles) {
        // An empty reference counts as finished, so a system removed early cannot keep the effect
        // waiting.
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
    // Set first, so later updates return early and the event is raised once.
    done_ = true;
    DestroyObject();
    Destroyed.Raise();
}

void ParticlesAutoDestroy::OnDisable() {
    DestroyObject();
}

void ParticlesAutoDestroy::DestroyObject() {
    if (!gameObject()->IsBeingDestroyed()) {
        Destroy(gameObject());
    }
}

}  // namespace Tovu::Engine
