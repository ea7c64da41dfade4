/*
 * Runs a particle system from a per-frame engine callback. Enabling subscribes Tick, which picks
 * the frame's time step and hands it to Simulate; that ages the live particles, works out how many
 * new ones are due, and creates them through EmitOne, which takes its start position and direction
 * from Sample. Three flags steer this: emitting_ says the cycle still produces particles, paused_
 * freezes everything, and playing_ is what callers see. Restart resets the cycle's clock, delay
 * and carried fractions, and has to run before a cycle begins.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/fx/ParticleSystemRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {
// Bounds the cycle loop in Simulate: however small main.duration is, a step of 1 s passes through
// about 20 cycles at most.
constexpr double kMinDuration = 0.05;
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
}  // namespace

ParticleSystem::ParticleSystem() = default;

// The handler is removed only from the engine that issued its id. engine_ is compared and never
// dereferenced, since that engine may already be gone.
ParticleSystem::~ParticleSystem() {
    ParticleSystemRegistry::Remove(this);
    Engine* engine = Engine::Current();
    if (phaseHandler_ != 0 && engine != nullptr && engine == engine_) {
        engine->RemovePhaseHandler(phaseHandler_);
    }
}

ParticleSystemRenderer& ParticleSystem::renderer() {
    if (auto* r = GetComponent<ParticleSystemRenderer>()) {
        return *r;
    }
    return *gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() {
    // Called for its side effect: it adds the renderer when the object has none.
    renderer();
}

void ParticleSystem::OnEnable() {
    Engine* engine = Engine::Current();
    ParticleSystemRegistry::Add(this, engine);
    // A non-zero id means a subscription is already held; a second one would advance the system
    // twice a frame.
    if (engine != nullptr && phaseHandler_ == 0) {
        engine_ = engine;
        phaseHandler_ = engine->AddPhaseHandler(Phase::ParticlesAudio, "ParticleSystem",
                                                [self = Ref<ParticleSystem>(this)] {
                                                    if (ParticleSystem* system = self.Get()) {
                                                        system->Tick();
                                                    }
                                                });
    }
    if (main.playOnAwake) {
        // Restart leaves live particles alone, so those of the previous activation are dropped
        // here. With playOnAwake off, particles and flags stay as they were at disabling.
        particles_.clear();
        Restart();
    }
}

void ParticleSystem::OnDisable() {
    ParticleSystemRegistry::Remove(this);
    Engine* engine = Engine::Current();
    if (phaseHandler_ != 0 && engine != nullptr && engine == engine_) {
        engine->RemovePhaseHandler(phaseHandler_);
    }
    // Zeroed even when the engine has changed, so that the next OnEnable subscribes again.
    phaseHandler_ = 0;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) const {
    if (!withChildren || gameObject() == nullptr) {
        // The cast lets the const IsAlive share this list with the methods that change the
        // systems.
        return {const_cast<ParticleSystem*>(this)};
    }
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

// seeded_ lets Emit work on a system that has not played yet, while later Emit calls continue the
// same random sequence instead of repeating it.
void ParticleSystem::Seed() {
    random_.Seed(useAutoRandomSeed ? static_cast<std::uint32_t>(Random::Shared().Range(0, INT_MAX))
                                   : randomSeed);
    seeded_ = true;
}

void ParticleSystem::Restart() {
    // Seeding comes first because the start delay below may itself be drawn from random_.
    Seed();
    time_ = 0;
    delay_ = std::max(0.f, main.startDelay.Evaluate(random_));
    rateCarry_ = 0;
    distanceCarry_ = 0;
    // Movement made before the restart must not count towards rateOverDistance.
    lastPosition_ = WorldOrigin();
    playing_ = true;
    emitting_ = true;
    paused_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren)) {
        if (s->paused_) {
            s->paused_ = false;
            // A system paused while emitting resumes with its clock, carries and random sequence
            // intact. Otherwise it falls through and, as Pause cleared playing_, starts a new
            // cycle.
            if (s->emitting_) {
                s->playing_ = true;
                continue;
            }
        }
        if (!s->playing_) {
            s->Restart();
        }
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren)) {
        // emitting_ is left as it is: Play reads it to tell a resume from a fresh start.
        s->paused_ = true;
        s->playing_ = false;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* s : Targets(withChildren)) {
        s->playing_ = false;
        s->paused_ = false;
        // Tick keeps running while particles remain, so with StopEmitting the live ones still move
        // and age out.
        s->emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            s->particles_.clear();
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren)) {
        s->particles_.clear();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* s : Targets(withChildren)) {
        if (!s->particles_.empty() || s->emitting_) {
            return true;
        }
    }
    return false;
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        Seed();
    }
    for (int i = 0; i < count; ++i) {
        EmitOne(nullptr);
    }
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    if (!seeded_) {
        Seed();
    }
    for (int i = 0; i < count; ++i) {
        EmitOne(&params);
    }
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    const std::size_t n = std::min(buffer.size(), particles_.size());
    std::copy_n(particles_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int size) {
    // Any negative size means the whole span.
    std::size_t n = size < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(size));
    n = std::min(n, static_cast<std::size_t>(std::max(0, main.maxParticles)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
    // Written as a negated comparison so that a NaN lifetime is dropped too.
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0); });
}

Vec3 ParticleSystem::WorldOrigin() const {
    return gameObject() != nullptr ? transform()->position() : Vec3{};
}

void ParticleSystem::Sample(Vec3& position, Vec3& direction) {
    if (!shape.enabled) {
        position = {};
        direction = {0, 1, 0};
        return;
    }
    const float radius = std::max(0.f, shape.radius);
    switch (shape.shapeType) {
        case ParticleSystemShapeType::Circle: {
            const float theta = random_.Range(0.f, kTwoPi);
            // The square root spreads points evenly over the disc's area; without it they would
            // crowd the centre. A draw of 0.25 lands at half the radius, which encloses a quarter
            // of the area.
            const float r = radius * std::sqrt(random_.Value());
            direction = {std::cos(theta), std::sin(theta), 0};
            position = direction * r;
            break;
        }
        case ParticleSystemShapeType::Sphere: {
            // An even draw of z, not of the polar angle, gives directions spread evenly over the
            // sphere.
            const float z = random_.Range(-1.f, 1.f);
            const float phi = random_.Range(0.f, kTwoPi);
            const float s = std::sqrt(std::max(0.f, 1 - z * z));
            direction = {s * std::cos(phi), s * std::sin(phi), z};
            // The cube root does for volume what the square root does for the disc: a draw of
            // 0.125 gives half the radius.
            position = direction * (radius * std::cbrt(random_.Value()));
            break;
        }
        case ParticleSystemShapeType::Cone: {
            // The angle is measured from +Y within the XY plane: 0 gives {0, 1, 0}, and 25 degrees
            // gives an x of about 0.42. The start point is drawn separately and does not affect
            // the direction.
            const float a = random_.Range(-shape.angle, shape.angle) * kDegToRad;
            direction = {std::sin(a), std::cos(a), 0};
            position = {random_.Range(-radius, radius), 0, 0};
            break;
        }
    }
}

// Speed, lifetime, size and rotation are evaluated even when params overrides them, so an override
// does not shift the random values that later particles get.
void ParticleSystem::EmitOne(const EmitParams* params) {
    if (particles_.size() >= static_cast<std::size_t>(std::max(0, main.maxParticles))) {
        return;
    }
    Vec3 offset;
    Vec3 direction;
    Sample(offset, direction);
    Particle p;
    // A given position is taken as it stands in either simulation space; the object's own position
    // is not added.
    if (params != nullptr && params->position) {
        p.position = params->applyShapeToPosition ? *params->position + offset : *params->position;
    } else {
        p.position =
            main.simulationSpace == ParticleSystemSimulationSpace::World ? WorldOrigin() + offset : offset;
    }
    const float speed = main.startSpeed.Evaluate(random_);
    p.velocity = params != nullptr && params->velocity ? *params->velocity : direction * speed;
    const float lifetime = main.startLifetime.Evaluate(random_);
    p.startLifetime = params != nullptr && params->startLifetime ? *params->startLifetime : lifetime;
    p.remainingLifetime = p.startLifetime;
    const float size = main.startSize.Evaluate(random_);
    p.startSize = params != nullptr && params->startSize ? *params->startSize : size;
    p.startColor = params != nullptr && params->startColor ? *params->startColor : main.startColor;
    const float rotation = main.startRotation.Evaluate(random_);
    p.rotation = params != nullptr && params->rotation ? *params->rotation : rotation;
    // Tested after the draws, so a rejected particle still advances the random sequence.
    if (p.startLifetime > 0) {
        particles_.push_back(p);
    }
}

void ParticleSystem::Tick() {
    if (paused_ || (particles_.empty() && !emitting_)) {
        return;
    }
    const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double step = static_cast<double>(dt) * main.simulationSpeed;
    // A negative or NaN step becomes 0. Simulate then ages nothing and leaves the cycle's clock
    // alone, but still counts the distance moved.
    Simulate(step > 0 ? step : 0);
}

void ParticleSystem::Simulate(double dt) {
    if (dt > 0 && !particles_.empty()) {
        const auto fdt = static_cast<float>(dt);
        const float fall = kGravity * main.gravityModifier * fdt;
        for (Particle& p : particles_) {
            p.remainingLifetime -= fdt;
            // Velocity changes before position, so this step's gravity already affects this step's
            // movement.
            p.velocity.y -= fall;
            p.position += p.velocity * fdt;
        }
        std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0); });
    }

    if (emitting_) {
        int toEmit = 0;
        const Vec3 here = WorldOrigin();
        if (emission.enabled && emission.rateOverDistance > 0) {
            distanceCarry_ +=
                static_cast<double>((here - lastPosition_).Magnitude()) * emission.rateOverDistance;
            const double whole = std::floor(distanceCarry_);
            // The fraction waits for later frames: at rate 2, moving 0.3 units twice gives 0.6 and
            // then 1.2, so the second frame emits one and keeps 0.2.
            distanceCarry_ -= whole;
            // Capped before the cast, because converting a double outside int's range is
            // undefined.
            toEmit += static_cast<int>(std::min(whole, static_cast<double>(INT_MAX / 2)));
        }
        // Updated even with distance emission off, so turning it on later does not count old
        // movement.
        lastPosition_ = here;

        const double duration = std::max(kMinDuration, static_cast<double>(main.duration));
        double left = dt;
        // Each pass uses up delay or one span of a cycle. With duration 0.5, time_ 0.125 and a 1 s
        // step, the spans are [0.125, 0.5), [0, 0.5) and [0, 0.125).
        while (left > 0 && emitting_) {
            // Wrapping to a new cycle does not refill delay_, so the delay comes once per Restart.
            if (delay_ > 0) {
                const double used = std::min(delay_, left);
                delay_ -= used;
                left -= used;
                continue;
            }
            const double s0 = time_;
            const double s1 = std::min(duration, time_ + left);
            if (!(s1 > s0)) {
                break;  // what is left is too small to move the cycle's time
            }
            if (emission.enabled) {
                // Bursts fire once per cycle: the cycle's spans [s0, s1) do not overlap.
                for (const Burst& b : emission.bursts) {
                    // Including s0 lets a burst at 0 fire; excluding s1 leaves a burst at 0.25 to
                    // the span that starts there.
                    if (b.time >= s0 && b.time < s1) {
                        toEmit += std::max(0, b.count);
                    }
                }
                // At 10 per second and steps of 0.125 s each step adds 1.25, so four steps emit 1,
                // 1, 1 and 2.
                rateCarry_ += std::max(0.f, emission.rateOverTime) * (s1 - s0);
                const double whole = std::floor(rateCarry_);
                rateCarry_ -= whole;
                toEmit += static_cast<int>(std::min(whole, static_cast<double>(INT_MAX / 2)));
            }
            left -= s1 - s0;
            time_ = s1;
            if (time_ >= duration) {
                if (main.loop) {
                    time_ = 0;
                } else {
                    // Ends the loop and drops the rest of the step; particles already counted are
                    // still emitted below.
                    emitting_ = false;
                }
            }
        }
        // Negative when maxParticles was lowered below the live count; then nothing is emitted and
        // the live ones stay. Particles that do not fit are dropped, not carried over.
        const int room = std::max(0, main.maxParticles) - static_cast<int>(particles_.size());
        toEmit = std::min(toEmit, room);
        for (int i = 0; i < toEmit; ++i) {
            EmitOne(nullptr);
        }
    }

    // Checked after emission, so particles born in the final step keep the system playing until
    // they die.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

}  // namespace Tovu::Engine
