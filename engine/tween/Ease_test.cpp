/*
 * Checks the easing formulas at points worked out by hand, then rules that hold across the whole
 * enum: start and end values, clamping and names that parse back. The loops cast integers from 0
 * to InOutBounce, so they rely on the enum having no gaps and on that ease being the last.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

// One row of the table: an ease, the progress fed in and the result expected.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseAtKeyPoints : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtKeyPoints, MatchesTheFormula) {
    const auto& c = GetParam();
    // No parameters are passed, so the Back rows assume the default overshoot and the elastic row
    // a period of 0.3. The streamed name and t identify a failing row.
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EaseAtKeyPoints,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::Unset, 0.5f, 0.75f},  // the default
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::InSine, 0.5f, 0.2928932f}, EaseCase{Ease::OutSine, 0.5f, 0.7071068f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 0.9f, 0.988125f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f}, EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},
                      // 2^-1 * sin((0.1 - 0.075) * 2pi / 0.3) + 1
                      EaseCase{Ease::OutElastic, 0.1f, 1.25f}));

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        // The tolerance allows for float rounding, as in the sine eases, where pi is itself
        // rounded.
        EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-5f) << EaseName(e);
    }
}

TEST(Ease, ClampsProgressOutsideZeroToOne) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, -1), 0);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 2), 1);
}

TEST(Ease, OvershootParameterShapesBack) {
    // The braces set overshoot, the first member. At 0 the square term vanishes and leaves 1 +
    // (-0.5)^3 = 0.875.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, EaseParams{0.f}), 0.875f, 1e-5f);  // plain cubic out
    // An overshoot of 3 gives 1 - 0.5 + 0.75 = 1.25, against about 1.088 for the default.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, EaseParams{3.f}), EvaluateEase(Ease::OutBack, 0.5f));
}

TEST(Ease, NamesRoundTripAndParseIgnoresCase) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        // ParseEase returns an optional, so a name that fails to parse compares unequal and fails
        // the test.
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    EXPECT_EQ(ParseEase("inoutsine"), Ease::InOutSine);
    EXPECT_EQ(ParseEase("Wobble"), std::nullopt);
}

}  // namespace
}  // namespace Tovu::Engine
