/*
 * Builds small effects, lets the harness advance time and checks when the object goes and how
 * often the event was raised. Make wires a counter to the event, and the tests hold the component
 * through a Ref so they can still ask about it after its destruction.
 */
#include "engine/fx/ParticlesAutoDestroy.h"

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

class ParticlesAutoDestroyTest : public ::testing::Test {
protected:
    // An effect whose child system throws a burst of particles that live `lifetime` seconds.
    ParticlesAutoDestroy* Make(bool withParticles, float lifetime = 0.3f) {
        SceneManager::BuildScope build;
        GameObject* root = GameObject::Create("Effect", h.scene());
        if (withParticles) {
            auto* system = GameObject::Create("Burst", root->transform())->AddComponent<ParticleSystem>();
            system->main.loop = false;
            system->main.duration = 0.1f;
            system->main.startLifetime = lifetime;
            // With no steady rate, the burst alone decides how long the effect lives.
            system->emission.rateOverTime = 0;
            system->emission.bursts = {{0, 5}};
        }
        // Added after the burst, so the child system is already there to be collected.
        auto* destroyer = root->AddComponent<ParticlesAutoDestroy>();
        destroyer->Destroyed.Add([this] { ++raised; });
        return destroyer;
    }

    EngineHarness h;
    int raised = 0;
};

TEST_F(ParticlesAutoDestroyTest, TheEffectGoesOnceItsParticlesAreDone) {
    Ref<ParticlesAutoDestroy> effect(Make(true));
    EXPECT_EQ(effect->particles.size(), 1u);
    // With the default lifetime of 0.3 s the particles are not yet gone after 0.3 s; the further
    // 0.2 s brings the total to 0.5 s, past their end.
    h.RunFor(0.3);
    EXPECT_TRUE(effect.IsAlive());
    h.RunFor(0.2);
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_EQ(raised, 1);
}

TEST_F(ParticlesAutoDestroyTest, AnEffectWithoutParticlesGoesAtOnce) {
    Ref<ParticlesAutoDestroy> effect(Make(false));
    h.Tick();
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_EQ(raised, 1);
}

TEST_F(ParticlesAutoDestroyTest, DisablingItDestroysTheEffectWithoutTheEvent) {
    // Particles living 5 s cannot run out within two ticks, so only the disabling can explain the
    // destruction.
    Ref<ParticlesAutoDestroy> effect(Make(true, 5));
    h.Tick();
    effect->set_enabled(false);
    h.Tick();
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace Tovu::Engine
