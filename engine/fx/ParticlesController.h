#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

// Lets an owner end a looping effect gracefully.
class ParticlesController : public Behaviour {
public:
    // Switches looping off on every particle system of its object and children (inactive ones too), so each
    // ends after its current cycle.
    void StopLoop();
};

}  // namespace Tovu::Engine
