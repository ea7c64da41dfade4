/*
 * Drives the attractor frame by frame in a test engine and checks its speed curve, its pull and
 * its one-time action. The system emits nothing by itself and its particles have no speed of their
 * own, so a change in position comes from the attractor.
 */
#include "slot/gfx/ParticleAttractorLinear.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::GFX {
namespace {

using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Vec3;

class ParticleAttractorLinearTest : public ::testing::Test {
protected:
    ParticleAttractorLinearTest() {
        GameObject* object = GameObject::Create("Sparks", h.scene());
        system = object->AddComponent<ParticleSystem>();
        system->main.loop = false;
        system->main.startLifetime = 10;
        system->main.startSpeed = 0;
        system->emission.rateOverTime = 0;
        system->shape.enabled = false;
        attractor = object->AddComponent<ParticleAttractorLinear>();
        goal = GameObject::Create("Goal", h.scene())->transform();
        goal->set_position(Vec3(100, 0, 0));
        // Lets Start run, so the system is found and the buffer sized before a test activates.
        h.Tick();
    }
    float FirstX() {
        Engine::Particle particle;
        // -1 means there was no particle to read.
        return system->GetParticles({&particle, 1}) == 1 ? particle.position.x : -1;
    }

    Engine::EngineHarness h;
    ParticleSystem* system = nullptr;
    ParticleAttractorLinear* attractor = nullptr;
    Engine::Transform* goal = nullptr;
};

TEST_F(ParticleAttractorLinearTest, ThePullStartsAfterTheDelayAndReachesItsEndSpeedAtTheTtl) {
    attractor->attractorParams = std::make_shared<AttractorParams>();
    attractor->attractorParams->endSpeed = 4;
    attractor->attractorParams->curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    int reached = 0;
    attractor->Activate(goal, [&] { ++reached; });
    EXPECT_TRUE(attractor->activated);
    h.RunFor(0.9);
    EXPECT_FLOAT_EQ(attractor->speed, 0);
    // Now 2 seconds in, halfway through a rise from 1 to 3 seconds, a linear curve to 4 gives 2.
    h.RunFor(1.1);
    EXPECT_NEAR(attractor->speed, 2, 0.15f);
    // A second activation only moves the target: the pull and the action stay.
    Engine::Transform* other = GameObject::Create("Other", h.scene())->transform();
    attractor->Activate(other, [&] { reached += 100; });
    EXPECT_EQ(attractor->target.Get(), other);
    h.RunFor(1.1);
    EXPECT_FLOAT_EQ(attractor->speed, 4);
    // No particle was emitted, so the action has not run; of the two direct calls below, only the
    // first finds it.
    EXPECT_EQ(reached, 0);
    attractor->HandleReachTarget();
    attractor->HandleReachTarget();
    EXPECT_EQ(reached, 1);
}

TEST_F(ParticleAttractorLinearTest, ParticlesArePulledIntoTheTargetAndTheFirstArrivalRunsTheActionOnce) {
    system->Emit(5);
    h.Tick();
    EXPECT_EQ(attractor->m_Particles.size(), 1000u);
    int reached = 0;
    attractor->Activate(goal, [&] { ++reached; });
    attractor->speed = 30;  // lerp factor 0.5 a frame
    h.Tick();
    EXPECT_NEAR(FirstX(), 50, 1);
    EXPECT_EQ(attractor->numParticlesAlive, 5);
    // The distance halves each frame, 100, 50, 25, and after ten frames is about 0.098, inside
    // kReachDistance. The other four particles arrive too but find the action gone.
    h.RunFor(0.5);
    EXPECT_NEAR(FirstX(), 100, 0.1f);
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace Tovu::GFX
