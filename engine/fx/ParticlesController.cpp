/*
 * Searches the hierarchy afresh on each call and clears only the loop flag, leaving live particles
 * alone.
 */
#include "engine/fx/ParticlesController.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

void ParticlesController::StopLoop() {
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) {
        system->main.loop = false;
    }
}

}  // namespace Tovu::Engine
