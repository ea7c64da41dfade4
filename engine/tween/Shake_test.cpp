/*
 * Runs shakes on a local TweenManager in fixed time steps and checks the recorded positions: where
 * the shake comes to rest, its strength limits, repeatability by seed, snapping, fading and what a
 * kill leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {
namespace {

std::vector<Vec3> RunShake(std::uint32_t seed, Vec3 start, Vec3 strength, bool snapping,
                           Vec3* end = nullptr) {
    TweenManager m;
    m.SetShakeSeed(seed);
    Vec3 p = start;
    m.Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 1.f, strength, 10, 90, snapping);
    std::vector<Vec3> path;
    // Forty steps of 1/32 s make 1.25 s, so the 1 s shake ends at step 32 and the last eight
    // samples show the position at rest.
    for (int i = 0; i < 40; ++i) {
        m.Update(1.f / 32, 1.f / 32);
        path.push_back(p);
    }
    if (end) {
        *end = p;
    }
    return path;
}

TEST(Shake, EndsExactlyAtTheStartAndStaysWithinStrength) {
    Vec3 end;
    Vec3 start{100, 200, 5};
    auto path = RunShake(7, start, Vec3{20, 10, 0}, false, &end);
    EXPECT_EQ(end, start);
    bool moved = false;
    for (const auto& p : path) {
        EXPECT_LE(std::abs(p.x - start.x), 20.001f);
        EXPECT_LE(std::abs(p.y - start.y), 10.001f);
        EXPECT_FLOAT_EQ(p.z, 5);  // no strength on z
        moved = moved || !(p == start);
    }
    EXPECT_TRUE(moved);
}

TEST(Shake, SameSeedSameShakeOtherSeedOtherShake) {
    auto a = RunShake(42, {}, Vec3{50, 50, 0}, false);
    auto b = RunShake(42, {}, Vec3{50, 50, 0}, false);
    auto c = RunShake(43, {}, Vec3{50, 50, 0}, false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Shake, SnappingWritesWholeUnits) {
    // The start x of 0.4 is not whole, so the samples taken at rest after the end must be rounded
    // too.
    for (const auto& p : RunShake(3, Vec3{0.4f, 0, 0}, Vec3{20, 20, 0}, true)) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST(Shake, FadesOutTowardsTheEnd) {
    auto path = RunShake(11, {}, Vec3{50, 50, 0}, false);
    float early = 0;
    float late = 0;
    for (int i = 0; i < 10; ++i) {
        early = std::max(early, path[i].Magnitude());
        // Indices 22 to 31 are the last ten steps of the shake; index 31 is the sample at 1 s,
        // already back at the start.
        late = std::max(late, path[22 + i].Magnitude());
    }
    EXPECT_GT(early, late);
}

TEST(Shake, KilledShakeLeavesThePositionWhereItWas) {
    TweenManager m;
    Vec3 p{};
    bool killed = false;
    Tween t = m.Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 2.f, Vec3{10, 10, 0}).OnKill([&] {
        killed = true;
    });
    m.Update(0.1f, 0.1f);
    Vec3 at = p;
    t.Kill();
    m.Update(0.1f, 0.1f);
    // A plain kill neither finishes the shake nor restores the start, and the second Update must
    // not write to p.
    EXPECT_EQ(p, at);
    EXPECT_TRUE(killed);
}

}  // namespace
}  // namespace Tovu::Engine
