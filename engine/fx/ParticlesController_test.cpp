/*
 * Checks that one call reaches both the object's own system and one on an inactive child, and that
 * the running one then dies out.
 */
#include "engine/fx/ParticlesController.h"

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

TEST(ParticlesControllerTest, StopLoopLetsEverySystemBelowEndAfterItsCycle) {
    EngineHarness h;
    GameObject* root = GameObject::Create("Effect", h.scene());
    auto* own = root->AddComponent<ParticleSystem>();
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    auto* inner = hidden->AddComponent<ParticleSystem>();
    hidden->SetActive(false);
    own->main.duration = 0.5f;
    own->main.startLifetime = 0.2f;
    auto* controller = root->AddComponent<ParticlesController>();
    // One second spans two 0.5 s cycles, so a system still emitting must be looping.
    h.RunFor(1);
    EXPECT_TRUE(own->isEmitting());
    controller->StopLoop();
    EXPECT_FALSE(own->main.loop);
    EXPECT_FALSE(inner->main.loop);
    // At worst a full 0.5 s cycle remains plus 0.2 s of particle life: 0.7 s, within the 0.8 s
    // given.
    h.RunFor(0.8);
    EXPECT_FALSE(own->IsAlive(false));
}

}  // namespace
}  // namespace Tovu::Engine
