#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/fx/Particle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "slot/gfx/AttractorParams.h"

namespace Tovu::GFX {

// Pulls the live particles of the particle system on its object into a target. Once activated, its pull
// (`speed`) rises from 0 to attractorParams' endSpeed along its curve, from `delay` seconds after activation
// until `ttl` (a tween in game time). Every frame while it has a target, each particle moves towards the
// target's world position by the unclamped interpolation factor speed x frame time; the first particle that
// comes within kReachDistance of the target runs the action kept at activation, once. Main thread only.
class ParticleAttractorLinear : public Engine::Behaviour {
public:
    static constexpr float kReachDistance = 0.1f;

    Engine::Ref<Engine::ParticleSystem> ps;
    std::vector<Engine::Particle> m_Particles;
    Engine::Ref<Engine::Transform> target;
    float speed = 0;
    int numParticlesAlive = 0;
    // Null: the defaults of AttractorParams.
    std::shared_ptr<AttractorParams> attractorParams;
    std::function<void()> reachTargetAction;
    bool activated = false;

    // Always sets the target; the first time only, keeps the action and starts the pull.
    void Activate(Engine::Transform* newTarget, std::function<void()> onReachTargetAction);
    // Runs the kept action, if any, and forgets it.
    void HandleReachTarget();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tovu::GFX
