/*
 * Checks the fans by measurement instead of comparing point lists. Area sums the triangles to
 * compare the slice with the fill amount, and Inside samples points to tell which side of the
 * start a sweep covers. Both read the fan as triangles around its first point, so they also accept
 * the plain square returned for a full fill.
 */
#include "engine/render/RadialFillShape.h"

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

// Half the cross product of two edges from the pivot is a triangle's signed area. Clockwise fans
// sum to a negative value, hence the absolute value at the end. A fan of fewer than three points
// gives 0.
float Area(const std::vector<Vec2>& fan) {
    float a = 0;
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += (u.x * v.y - u.y * v.x) / 2;
    }
    return std::abs(a);
}

// A point is in a triangle when its three cross products do not have mixed signs. That works for
// either winding, and points on an edge count as inside.
bool Inside(const std::vector<Vec2>& fan, Vec2 p) {
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 a = fan[0], b = fan[i], c = fan[i + 1];
        auto cross = [](Vec2 o, Vec2 x, Vec2 y) {
            return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x);
        };
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) {
            return true;
        }
    }
    return false;
}

RadialFill Fill(RadialFill::Method m, float amount, int origin, bool clockwise) {
    RadialFill f;
    f.method = m;
    f.amount = amount;
    f.origin = origin;
    f.clockwise = clockwise;
    return f;
}

// Area follows the amount only at angles where symmetry makes it so. An eighth of Radial360 is a
// triangle with legs of 0.5, area 0.125, while a sixteenth would give about 0.052 instead of
// 0.0625.
TEST(RadialFillShapeTest, AreasAtWholeEighthsMatchTheAmount) {
    using M = RadialFill::Method;
    for (M m : {M::Radial360, M::Radial180, M::Radial90}) {
        for (int origin = 0; origin < 4; ++origin) {
            for (bool cw : {true, false}) {
                const std::vector<float> amounts = m == M::Radial360 ? std::vector<float>{0.125f, 0.5f, 0.75f}
                                                   : m == M::Radial180 ? std::vector<float>{0.5f}
                                                                       : std::vector<float>{0.5f};
                for (float amount : amounts) {
                    EXPECT_NEAR(Area(RadialFillShape::Fan(Fill(m, amount, origin, cw))), amount, 1e-4f)
                        << static_cast<int>(m) << " origin " << origin << " cw " << cw << " amount "
                        << amount;
                }
            }
        }
    }
}

// Each case pairs a point in the slice with its mirror image outside it, so a sweep in the wrong
// direction fails both checks.
TEST(RadialFillShapeTest, SweepsStartAtTheOriginInTheRightDirection) {
    struct Case {
        RadialFill fill;
        Vec2 in, out;
    };
    using M = RadialFill::Method;
    const std::vector<Case> cases{
        // A quarter of a full turn from the bottom: clockwise covers the lower left, otherwise the lower
        // right.
        {Fill(M::Radial360, 0.25f, 0, true), Vec2(0.2f, 0.1f), Vec2(0.8f, 0.1f)},
        {Fill(M::Radial360, 0.25f, 0, false), Vec2(0.8f, 0.1f), Vec2(0.2f, 0.1f)},
        // From the top, clockwise: the upper right.
        {Fill(M::Radial360, 0.25f, 2, true), Vec2(0.8f, 0.9f), Vec2(0.2f, 0.9f)},
        // Half a half turn on the bottom edge, clockwise: starts pointing left.
        {Fill(M::Radial180, 0.5f, 0, true), Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f)},
        // A quarter turn in the lower-left corner, clockwise: starts pointing up.
        {Fill(M::Radial90, 0.5f, 0, true), Vec2(0.1f, 0.8f), Vec2(0.8f, 0.1f)},
        {Fill(M::Radial90, 0.5f, 0, false), Vec2(0.8f, 0.1f), Vec2(0.1f, 0.8f)},
    };
    for (const Case& c : cases) {
        const auto fan = RadialFillShape::Fan(c.fill);
        EXPECT_TRUE(Inside(fan, c.in)) << c.fill.origin << " " << c.fill.clockwise;
        EXPECT_FALSE(Inside(fan, c.out)) << c.fill.origin << " " << c.fill.clockwise;
    }
}

TEST(RadialFillShapeTest, EmptyAndFullFills) {
    EXPECT_TRUE(RadialFillShape::Fan(Fill(RadialFill::Method::Radial360, 0, 0, true)).empty());
    EXPECT_NEAR(Area(RadialFillShape::Fan(Fill(RadialFill::Method::Radial360, 1, 0, true))), 1, 1e-6f);
    // Just below 1 the full-square shortcut is not taken, so this exercises a sweep of 359.64
    // degrees that passes all four corners.
    EXPECT_NEAR(Area(RadialFillShape::Fan(Fill(RadialFill::Method::Radial360, 0.999f, 0, true))), 0.999f,
                1e-2f);
}

}  // namespace
}  // namespace Tovu::Engine
