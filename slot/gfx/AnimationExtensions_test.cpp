/*
 * Checks the choice between ease and curve, and the per-axis scaling built on it, by sampling
 * values halfway through and after the end of a tween.
 */
#include "slot/gfx/AnimationExtensions.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/Tweens.h"

namespace Tovu::GFX {
namespace {

TEST(AnimationExtensionsTest, SetEaseUsesTheEaseWhenSetAndOtherwiseTheCurve) {
    Engine::EngineHarness h;
    // A step curve that stays at 0 until the very end tells a curve from the default ease.
    const Engine::AnimationCurve hold(
        {Engine::Keyframe(0, 0), Engine::Keyframe(0.99f, 0), Engine::Keyframe(1, 1)});
    struct Case {
        Engine::Ease ease;
        float halfway;
    };
    // Halfway through the one-second tween the linear ease gives 0.5, while the step curve still
    // gives 0. Both reach 1 once 1.1 s have passed.
    for (const Case& c : {Case{Engine::Ease::Linear, 0.5f}, Case{Engine::Ease::Unset, 0.f}}) {
        float value = 0;
        AnimationExtensions::SetEase(
            Engine::Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f), c.ease,
            hold);
        h.RunFor(0.5);
        EXPECT_NEAR(value, c.halfway, 0.05f) << static_cast<int>(c.ease);
        h.RunFor(0.6);
        EXPECT_FLOAT_EQ(value, 1.f);
    }
}

TEST(AnimationExtensionsTest, AnimateScaleXYResolvesWhenTheXScaleIsDone) {
    Engine::EngineHarness h;
    Engine::Transform* t = Engine::GameObject::Create("Item", h.scene())->transform();
    auto data = std::make_shared<AnimationData>();
    data->duration = 0.4f;
    data->easeX = Engine::Ease::Linear;
    // easeY stays Unset, so y runs through the curve while x runs through its ease.
    data->curveY = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    const Engine::Promise<> p = AnimationExtensions::AnimateScaleXY(t, 2, 0.5f, *data);
    h.RunFor(0.2);
    // Half of the 0.4 s has passed: x is midway from 1 to 2, and y midway from 1 to 0.5.
    EXPECT_NEAR(t->localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(t->localScale().y, 0.75f, 0.05f);
    EXPECT_TRUE(p.IsPending());
    h.RunFor(0.25);
    EXPECT_TRUE(p.IsResolved());
    // The z scale keeps its initial 1, since only x and y are tweened.
    EXPECT_EQ(t->localScale(), Engine::Vec3(2, 0.5f, 1));
}

}  // namespace
}  // namespace Tovu::GFX
