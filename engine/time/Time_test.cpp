/*
 * Checks Time on its own, without an engine, by calling BeginFrame directly and moving a FakeClock
 * by hand.
 */
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include "engine/base/Exception.h"

namespace Tovu::Engine {
namespace {

// Time keeps a raw pointer to this fixture's clock, so the pointer must be cleared in TearDown,
// before the clock is destroyed.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::UseClock(&clock);
        // Clears what an earlier test left in the static state; the clock set just above survives
        // the reset.
        Time::Reset();
    }
    void TearDown() override {
        Time::Reset();
        Time::UseClock(nullptr);
    }
    FakeClock clock;
};

TEST_F(TimeTest, TimeScaleScalesOnlyScaledTime) {
    Time::set_timeScale(2);
    Time::BeginFrame(0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    // 0.5 s at scale 2 gives 1.0 s of scaled time, while the unscaled total gets the plain 0.5.
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.5);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(TimeTest, RealtimeFollowsTheClockNotFrames) {
    clock.Advance(3);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 3.0);
    // A one-second frame adds nothing to the 3 s, because BeginFrame does not touch the clock.
    Time::BeginFrame(1);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 3.0);
}

TEST_F(TimeTest, RejectsNegativeScaleAndBackwardClock) {
    EXPECT_THROW(Time::set_timeScale(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(clock.Advance(-1), ArgumentOutOfRangeException);
}

TEST_F(TimeTest, FakeUtcMovesWithRealtime) {
    auto before = clock.UtcNow();
    clock.Advance(1.5);
    // Exact equality works because 1.5 has an exact binary form, so no fraction of a tick is lost
    // in the cast.
    EXPECT_EQ(clock.UtcNow() - before, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace Tovu::Engine
