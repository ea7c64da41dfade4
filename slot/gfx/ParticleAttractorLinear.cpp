/*
 * Moves live particles by copying them out of the system, shifting each towards the goal and
 * writing them back. Start has to run first, since it finds the system and sizes the buffer;
 * Activate supplies the target and starts a tween on speed, which Update reads each frame. Until
 * there is a system, a target and a non-empty buffer, Update does nothing.
 */
#include "slot/gfx/ParticleAttractorLinear.h"

#include <algorithm>
#include <span>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Tovu::GFX {

void ParticleAttractorLinear::Start() {
    ps = GetComponent<Engine::ParticleSystem>();
    if (ps) {
        m_Particles.resize(static_cast<std::size_t>(std::max(ps->main.maxParticles, 0)));
    }
}

void ParticleAttractorLinear::Activate(Engine::Transform* newTarget,
                                       std::function<void()> onReachTargetAction) {
    target = newTarget;
    if (activated) {
        return;
    }
    reachTargetAction = std::move(onReachTargetAction);
    const bool own = attractorParams != nullptr;
    const float endSpeed =
        static_cast<float>(own ? attractorParams->endSpeed : AttractorParams::kDefaultEndSpeed);
    const float delay = own ? attractorParams->delay : AttractorParams::kDefaultDelay;
    const float ttl = own ? attractorParams->ttl : AttractorParams::kDefaultTtl;
    // The tween lasts ttl less the delay, so a delay of 1 and a ttl of 3 give a 2 second rise that
    // ends 3 seconds after activation; a ttl below the delay gives a duration of 0.
    Engine::Tweens::To<float>([this] { return speed; }, [this](float value) { speed = value; }, endSpeed,
                              std::max(ttl - delay, 0.f))
        .SetDelay(delay)
        .SetEase(own ? attractorParams->curve : Engine::AnimationCurve())
        .SetTarget(this);
    activated = true;
}

void ParticleAttractorLinear::HandleReachTarget() {
    if (!reachTargetAction) {
        return;
    }
    // Emptied before the call, so an action that gets back here finds nothing to run.
    std::function<void()> action = std::move(reachTargetAction);
    reachTargetAction = nullptr;
    action();
}

void ParticleAttractorLinear::Update() {
    if (!target || !ps || m_Particles.empty()) {
        return;
    }
    numParticlesAlive = ps->GetParticles(m_Particles);
    Engine::Vec3 goal = target->position();
    // Particles of a local system are stored relative to it, so the goal has to be in the same
    // space.
    if (ps->main.simulationSpace == Engine::ParticleSystemSimulationSpace::Local) {
        goal = ps->transform()->InverseTransformPoint(goal);
    }
    const float step = speed * Engine::Time::deltaTime();
    for (int i = 0; i < numParticlesAlive; ++i) {
        Engine::Particle& particle = m_Particles[static_cast<std::size_t>(i)];
        particle.position = Engine::Vec3::Lerp(particle.position, goal, step);
        if ((goal - particle.position).Magnitude() < kReachDistance) {
            HandleReachTarget();
        }
    }
    if (!ps) {
        return;  // the reach action took the system away
    }
    ps->SetParticles(std::span<const Engine::Particle>(m_Particles.data(), m_Particles.size()),
                     numParticlesAlive);
}

}  // namespace Tovu::GFX
