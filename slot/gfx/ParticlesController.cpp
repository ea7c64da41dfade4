/*
 * Clears the loop flag on the particle systems found by the child search, without stopping or
 * clearing them.
 */
#include "slot/gfx/ParticlesController.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Tovu::GFX {

void ParticlesController::StopLoop() {
    for (Engine::ParticleSystem* system : GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        system->main.loop = false;
    }
}

}  // namespace Tovu::GFX
