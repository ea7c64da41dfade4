/*
 * Checks AnimationCurve at points worked out by hand: straight, eased and bent segments, steps,
 * times outside the keys, unsorted input, and curves with no key or one.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tovu::Engine {
namespace {

TEST(AnimationCurve, LinearCurveInterpolatesStraight) {
    auto c = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.f), 5.f);
}

TEST(AnimationCurve, FlatTangentsGiveHermiteSmoothstep) {
    auto c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    // With s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
}

TEST(AnimationCurve, TangentsBendTheSegment) {
    // Start rising steeply (slope 3), arrive flat.
    AnimationCurve c({Keyframe(0, 0, 0, 3), Keyframe(1, 1, 0, 0)});
    // h10(0.5) * 3 + h01(0.5) = 0.125 * 3 + 0.5
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.875f);
}

TEST(AnimationCurve, HoldsEndValuesOutsideItsKeys) {
    AnimationCurve c({Keyframe(1, 5), Keyframe(2, 7)});
    EXPECT_FLOAT_EQ(c.Evaluate(0), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(-100), 5);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 7);
}

TEST(AnimationCurve, KeysAreSortedByTime) {
    // The keys are given in reverse on purpose. Once sorted, their tangents of 1 match the slope
    // from (0, 0) to (1, 1), so the curve is a straight line.
    AnimationCurve c({Keyframe(1, 1, 1, 1), Keyframe(0, 0, 1, 1)});
    EXPECT_FLOAT_EQ(c.keys().front().time, 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    c.AddKey(Keyframe(0.5f, 3));
    EXPECT_EQ(c.length(), 3);
    // The time falls exactly on the new key, where s is 0 and only that key's value counts, so its
    // flat tangents do not matter.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3);
}

TEST(AnimationCurve, InfiniteTangentSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c({Keyframe(0, 0, 0, inf), Keyframe(1, 1, inf, 0)});
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 0);
    // At the last key's time the end check answers first, so the step's held value no longer
    // applies.
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    // The single key is both first and last, so the end checks answer for times on either side and
    // no segment is looked up.
    AnimationCurve one({Keyframe(0.5f, 4)});
    EXPECT_FLOAT_EQ(one.Evaluate(0), 4);
    EXPECT_FLOAT_EQ(one.Evaluate(1), 4);
}

}  // namespace
}  // namespace Tovu::Engine
