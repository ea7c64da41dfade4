/*
 * Checks which setting decides a tween's ease when an ease, a curve, both or neither is given.
 * Each case runs a real tween to its middle and compares the value with the progress expected
 * there.
 */
#include "flow/transitions/ScrollTransitionAnimData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/tween/TweenManager.h"

namespace Tovu::UI {
namespace {

using Engine::AnimationCurve;
using Engine::Ease;

struct EaseCase {
    const char* name;
    Ease ease;
    AnimationCurve curve;
    // The eased progress half way through the tween.
    float halfWay;
};
// GoogleTest prints a failing parameter through this operator, so the case shows up by name.
std::ostream& operator<<(std::ostream& out, const EaseCase& c) {
    return out << c.name;
}

// A curve that jumps to 0.9 early and holds: easy to tell from every ease kind.
const AnimationCurve kSteep({{0, 0}, {0.2f, 0.9f}, {1, 1}});

class SetAnimationEaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(SetAnimationEaseTest, TheEaseWinsThenTheCurveThenTheDefault) {
    Engine::TweenManager tweens;
    float value = 0;
    // Going from 0 to 1 in one second makes the value at 0.5 s equal to the eased progress itself.
    Engine::Tween tween = tweens.To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1);
    ScrollTransitionAnimData data;
    data.ease = GetParam().ease;
    data.animationCurve = GetParam().curve;
    data.SetAnimationEase(tween);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(value, GetParam().halfWay, 1e-4);
}

// Half way, Linear gives 0.5 and InQuad 0.25 (0.5 squared), both far from the steep curve, so the
// case with both settings shows clearly which one won.
INSTANTIATE_TEST_SUITE_P(
    Settings, SetAnimationEaseTest,
    ::testing::Values(EaseCase{"EaseKind", Ease::Linear, AnimationCurve(), 0.5f},
                      EaseCase{"EaseKindOverCurve", Ease::InQuad, kSteep,
                               Engine::EvaluateEase(Ease::InQuad, 0.5f)},
                      EaseCase{"CurveWhenNoEase", Ease::Unset, kSteep, kSteep.Evaluate(0.5f)},
                      EaseCase{"DefaultWhenNeither", Ease::Unset, AnimationCurve(),
                               Engine::EvaluateEase(Engine::kDefaultEase, 0.5f)}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tovu::UI
