/*
 * Instantiates each built-in template through the shared registry, as the game does, and checks
 * that it has the parts its users rely on. Each test sets up its own engine harness and scene and
 * registers the templates before asking for one.
 */
#include "covel/views/CovelViewTemplates.h"

#include <gtest/gtest.h>

#include "covel/views/AttackerView.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticlesAutoDestroy.h"
#include "engine/fx/ParticlesController.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

TEST(CovelViewTemplatesTest, TheSmokeLoopsItsPuffs) {
    Engine::EngineHarness h;
    h.scene();
    RegisterCovelViewTemplates();
    Engine::GameObject* smoke = Engine::TemplateRegistry::Shared().Instantiate(CovelViewResources::Smoke);
    ASSERT_NE(smoke, nullptr);
    auto systems = smoke->GetComponentsInChildren<Engine::ParticleSystem>(true);
    ASSERT_FALSE(systems.empty());
    // Longer than the puffs' 2 s cycle, but a puff born at its end may live until 4.4 s. The loop
    // flag is therefore checked as well as the count.
    h.RunFor(3);
    for (auto* system : systems) {
        EXPECT_TRUE(system->main.loop);
        EXPECT_GT(system->particleCount(), 0);
    }
}

TEST(CovelViewTemplatesTest, TheBuildEffectFadesOnItsTriggerAndRemovesItselfOnceItsLoopStops) {
    Engine::EngineHarness h;
    h.scene();
    RegisterCovelViewTemplates();
    // Held by a Ref, which turns false when the effect destroys itself; a plain pointer could not
    // tell.
    Engine::Ref<Engine::GameObject> effect =
        Engine::TemplateRegistry::Shared().Instantiate(CovelViewResources::BuildAnimation);
    ASSERT_TRUE(effect);
    auto* animator = effect->GetComponentInChildren<Engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    auto* autoDestroy = effect->GetComponent<Engine::ParticlesAutoDestroy>();
    ASSERT_NE(autoDestroy, nullptr);
    auto* loop = effect->GetComponent<Engine::ParticlesController>();
    ASSERT_NE(loop, nullptr);
    // Counted and not just flagged, so a second notice of the same removal fails the test.
    int destroyed = 0;
    auto watch = autoDestroy->Destroyed.Subscribe([&] { ++destroyed; });

    h.RunFor(3);
    EXPECT_TRUE(effect) << "it loops until told to stop";
    animator->SetTrigger("fade");
    // Kept to two frames because "fading" gives way to "faded" after 0.4 s.
    h.RunFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("fading"));
    loop->StopLoop();
    // Dust lives at most 1 s and sparks 0.6 s, so 5 s leaves ample time to run out.
    EXPECT_TRUE(h.RunUntil([&] { return !effect; }, 5));
    EXPECT_EQ(destroyed, 1);
}

TEST(CovelViewTemplatesTest, ThePortraitCarriesItsPictureAndFade) {
    Engine::EngineHarness h;
    h.scene();
    RegisterCovelViewTemplates();
    Engine::GameObject* portrait =
        Engine::TemplateRegistry::Shared().Instantiate(CovelViewResources::AttackerPortrait);
    ASSERT_NE(portrait, nullptr);
    auto* view = portrait->GetComponent<AttackerView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->profilePic);
    EXPECT_TRUE(view->cg);
}

}  // namespace
}  // namespace Tovu::Covel
