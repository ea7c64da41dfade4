#pragma once

#include <vector>

namespace Tovu::Engine {

class Engine;
class ParticleSystem;

// The particle systems that are enabled on an active object, kept by the systems themselves: a system joins
// when it is enabled and leaves when it is disabled (deactivated, disabled, moved under an inactive parent,
// destroyed, its scene unloaded) or freed. What draws the particles reads it instead of walking every object
// of every scene each frame. Main thread only.
class ParticleSystemRegistry {
public:
    // Called by ParticleSystem: `engine` is the one running when it was enabled (may be null).
    static void Add(ParticleSystem* system, const Engine* engine);
    static void Remove(ParticleSystem* system);

    // The enabled systems of the running engine, in the order they were enabled; empty when no engine runs.
    static std::vector<ParticleSystem*> Enabled();
    // How many systems are registered, for every engine.
    static std::size_t size();
};

}  // namespace Tovu::Engine
