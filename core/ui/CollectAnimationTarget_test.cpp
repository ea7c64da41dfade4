/*
 * Checks marker lookup by type and the restart of a marker's tween. The harness drives time by
 * hand: each Tick advances the given seconds, and a linear scale from 1 to 2 turns elapsed time
 * into a value that can be compared.
 */
#include "core/ui/CollectAnimationTarget.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/TweenAnimation.h"

namespace Tovu::GFX {
namespace {

using Engine::GameObject;

class CollectAnimationTargetTest : public ::testing::Test {
protected:
    CollectAnimationTarget* AddMarker(const std::string& name, const std::string& type, bool active = true) {
        GameObject* o = GameObject::CreateUI(name, nullptr);
        auto* marker = o->AddComponent<CollectAnimationTarget>();
        marker->type = type;
        // Switched only after the marker is added and typed, so a hidden marker differs from an
        // active one in nothing else.
        o->SetActive(active);
        return marker;
    }
    // A scale from 1 to 2 over 0.5 s after `delay`, linear, waiting to be played.
    static Engine::TweenAnimation* AddPulse(GameObject* o, const std::string& id, float delay) {
        auto* a = o->AddComponent<Engine::TweenAnimation>();
        a->property = Engine::TweenProperty::LocalScale;
        a->useFrom = true;
        a->from = {1, 1, 1};
        a->to = {2, 2, 2};
        a->duration = 0.5f;
        a->delay = delay;
        a->ease = Engine::Ease::Linear;
        a->id = id;
        // Without automatic play the scale moves only when React restarts the tween.
        a->autoPlay = false;
        a->CreateTween();
        return a;
    }
    static float ScaleOf(const GameObject* o) { return o->transform()->localScale().x; }

    Engine::EngineHarness h;
};

TEST_F(CollectAnimationTargetTest, GetByTypeFindsTheFirstActiveMarkerOfThatType) {
    h.scene();
    // The hidden marker comes first, so a lookup that ignored activity would return it.
    AddMarker("HiddenSpins", "Spins", /*active=*/false);
    AddMarker("Gold", "TopBarGold");
    CollectAnimationTarget* spins = AddMarker("Spins", "Spins");
    AddMarker("LaterSpins", "Spins");

    EXPECT_EQ(CollectAnimationTarget::GetByType("Spins"), spins);
    EXPECT_EQ(CollectAnimationTarget::GetByType("TopBarGold")->gameObject()->name(), "Gold");
    EXPECT_EQ(CollectAnimationTarget::GetByType("Shield2"), nullptr);
    EXPECT_EQ(CollectAnimationTarget::GetByType("spins"), nullptr) << "types match exactly";

    // With the first match switched off the lookup falls through to the next one, as no result is
    // remembered.
    spins->gameObject()->SetActive(false);
    EXPECT_EQ(CollectAnimationTarget::GetByType("Spins")->gameObject()->name(), "LaterSpins");
}

TEST_F(CollectAnimationTargetTest, ReactRestartsTheTweensOfTheFirstTweenAnimationWithTheirDelay) {
    h.scene();
    CollectAnimationTarget* marker = AddMarker("Spins", "Spins");
    GameObject* icon = GameObject::CreateUI("Icon", marker->transform());
    GameObject* glow = GameObject::CreateUI("Glow", marker->transform());
    AddPulse(icon, "Pulse_Spins", 0.25f);
    AddPulse(glow, "Glow_Spins", 0);

    marker->React();
    h.Tick(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(icon), 1) << "still in its delay";
    h.Tick(0.3f);
    // 0.5 s after React the 0.25 s delay has passed and the 0.5 s tween is half done, which gives
    // 1.5.
    EXPECT_FLOAT_EQ(ScaleOf(icon), 1.5f);
    EXPECT_FLOAT_EQ(ScaleOf(glow), 1) << "only the first tween animation's id restarts";

    // A second landing starts the pulse over, delay included.
    h.Tick(0.1f);
    // The pulse stands at 1.7 here, 0.35 s into its 0.5 s, so the return to 1 below comes from the
    // restart.
    marker->React();
    h.Tick(0.2f);
    EXPECT_FLOAT_EQ(ScaleOf(icon), 1);
    h.Tick(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(icon), 1.5f);
}

TEST_F(CollectAnimationTargetTest, ReactWithoutANamedTweenAnimationDoesNothing) {
    h.scene();
    CollectAnimationTarget* bare = AddMarker("Bare", "Packs");
    bare->React();
    CollectAnimationTarget* unnamed = AddMarker("Unnamed", "Shields");
    // With no delay, a restarted tween would be at 1.5 after the 0.25 s below.
    AddPulse(unnamed->gameObject(), "", 0);
    unnamed->React();
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(unnamed->gameObject()), 1);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::GFX
