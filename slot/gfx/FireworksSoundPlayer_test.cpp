/*
 * Emits two groups of particles with different lifetimes and checks that each group's death is
 * heard as one sound, whatever its size.
 */
#include "slot/gfx/FireworksSoundPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "slot/gfx/FlyEffectTestSupport.h"

namespace Tovu::GFX {
namespace {

class FireworksSoundPlayerTest : public Testing::FlyEffectTest {};

TEST_F(FireworksSoundPlayerTest, EachFrameThatLosesParticlesPlaysTheSoundOnce) {
    Engine::GameObject* object = Engine::GameObject::Create("Fireworks", h.scene());
    auto* system = object->AddComponent<Engine::ParticleSystem>();
    // With no emission over time, the five particles emitted below are the only ones.
    system->emission.rateOverTime = 0;
    auto* player = object->AddComponent<FireworksSoundPlayer>();
    player->sfxId = "covel_complete_fireworks";
    // The player finds the system as soon as it is added, so the system has to be on the object
    // first.
    EXPECT_EQ(player->ps.Get(), system);
    Engine::ParticleSystem::EmitParams shortLived;
    shortLived.startLifetime = 0.1f;
    system->Emit(shortLived, 3);
    Engine::ParticleSystem::EmitParams longLived;
    longLived.startLifetime = 0.5f;
    system->Emit(longLived, 2);
    // The three short-lived particles die together at 0.1 s: the count falls from 5 to 2 and one
    // sound plays. The other two die at 0.5 s, giving the second.
    h.RunFor(0.3);
    EXPECT_EQ(sound->played, std::vector<std::string>{"covel_complete_fireworks"});
    h.RunFor(0.4);
    EXPECT_EQ(sound->played,
              (std::vector<std::string>{"covel_complete_fireworks", "covel_complete_fireworks"}));
    EXPECT_EQ(player->lastParticlesCount, 0);
}

}  // namespace
}  // namespace Tovu::GFX
