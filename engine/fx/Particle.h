#pragma once

#include "engine/base/Math.h"

namespace Tovu::Engine {

// One live particle of a ParticleSystem, as GetParticles hands it out and SetParticles takes it back.
// Positions and velocities are in the system's simulation space (relative to its object for Local, the world
// for World).
struct Particle {
    Vec3 position;
    Vec3 velocity;                // units per second
    float startLifetime = 0;      // seconds it was born with
    float remainingLifetime = 0;  // seconds left; a particle at 0 or below is gone
    float startSize = 1;
    Color startColor;
    float rotation = 0;  // degrees
};

}  // namespace Tovu::Engine
