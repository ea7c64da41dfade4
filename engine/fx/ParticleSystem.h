#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/fx/Particle.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

enum class ParticleSystemSimulationSpace {
    Local,  // particles move with the system's object
    World,  // particles stay where they were emitted when the object moves
};

enum class ParticleSystemStopBehavior {
    StopEmittingAndClear,  // no new particles, and the live ones vanish
    StopEmitting,          // no new particles; the live ones run out their lifetimes
};

enum class ParticleSystemShapeType {
    Circle,  // in the XY plane, directions pointing outwards
    Sphere,  // directions pointing outwards in 3D
    Cone,    // upwards (+Y) within `angle` degrees either side, from a base line `radius` wide either side
};

// A value that is a constant, or drawn between two constants for each new particle.
struct MinMaxFloat {
    float min = 0;
    float max = 0;

    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}
    constexpr MinMaxFloat(float minimum, float maximum) : min(minimum), max(maximum) {}
    float Evaluate(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A CPU particle system: emits particles by rate, bursts or Emit calls, moves them and ages them once a
// frame in the engine's particles phase, on game time (or real time with main.useUnscaledTime). Game code
// may read the live particles and write them back every frame (GetParticles / SetParticles). The random
// draws come from the system's own generator, seeded when it starts playing: from randomSeed when
// useAutoRandomSeed is off (the same particles every run), otherwise from the shared Random.
//
// A cycle lasts main.duration seconds; a looping system starts the next cycle, otherwise it stops emitting
// and ends once its last particle has died. With main.playOnAwake it starts afresh every time it is enabled
// (a pooled effect that comes back plays again from the start). Each frame first ages and moves the live
// particles, then emits the frame's new ones (which age from the next frame on). Main thread only.
class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5;  // seconds, at least 0.05
        bool loop = true;
        MinMaxFloat startDelay = 0;
        MinMaxFloat startLifetime = 5;
        MinMaxFloat startSpeed = 5;
        MinMaxFloat startSize = 1;
        MinMaxFloat startRotation = 0;  // degrees
        Color startColor = Color::White();
        float gravityModifier = 0;  // times 9.81 units/s^2 downwards
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;     // particles per second
        float rateOverDistance = 0;  // particles per unit the object moves
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;  // off: from the centre, upwards
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Circle;
        float radius = 1;
        float angle = 25;  // Cone only, degrees
    };
    // Overrides for Emit: what is set replaces the main module's value (a position also replaces the
    // shape's, unless applyShapeToPosition adds the shape's to it).
    struct EmitParams {
        std::optional<Vec3> position;
        std::optional<Vec3> velocity;
        std::optional<float> startLifetime;
        std::optional<float> startSize;
        std::optional<Color> startColor;
        std::optional<float> rotation;
        bool applyShapeToPosition = false;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // The systems of this object and, withChildren, of its descendants (inactive ones too) each do it.
    // Play starts a stopped system from the start of its cycle, or resumes a paused one.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Particles that exist at once (up to maxParticles), whether or not the system plays.
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    // Particles remain, or the system is still emitting (playing and not past the end of a cycle that does
    // not loop). withChildren: this or any system below it.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return emitting_; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies the live particles into `buffer` (as many as fit) and returns how many it copied.
    int GetParticles(std::span<Particle> buffer) const;
    // Replaces the live particles with the first `size` of `particles` (all when -1; at most maxParticles).
    // Those whose remainingLifetime is 0 or less are dropped.
    void SetParticles(std::span<const Particle> particles, int size = -1);

    // The renderer on this object (added when missing).
    ParticleSystemRenderer& renderer();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren) const;
    void Restart();
    void Seed();
    void Tick();
    void Simulate(double dt);
    void EmitOne(const EmitParams* params);
    void Sample(Vec3& position, Vec3& direction);
    Vec3 WorldOrigin() const;

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double delay_ = 0;
    double rateCarry_ = 0;
    double distanceCarry_ = 0;
    Vec3 lastPosition_;
    std::uint64_t phaseHandler_ = 0;
    const void* engine_ = nullptr;
};

}  // namespace Tovu::Engine
