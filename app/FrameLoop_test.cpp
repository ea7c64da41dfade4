#include "app/FrameLoop.h"

#include <gtest/gtest.h>

#include "engine/net/FakeHttpTransport.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::App {
namespace {

using Engine::Time;

// Unpaced frames never sleep and never read the clock: each is 1/60 s of game time, so these run at once.
TEST(FrameLoopTest, UnpacedStepsAreFramesOfOneSixtiethOfGameTimeWhateverTheClockSays) {
    Engine::EngineHarness h;
    Engine::FakeHttpTransport idle;  // nothing on the network: nothing to wait for
    FrameLoop::Options options;
    options.unpaced = true;
    options.network = &idle;
    FrameLoop loop(h.engine(), options);
    const auto frames = Time::frameCount();
    const double start = Time::time();
    for (int i = 0; i < 600; ++i) {
        loop.Step();
    }
    EXPECT_EQ(Time::frameCount() - frames, 600);
    EXPECT_NEAR(Time::time() - start, 10.0, 1e-3);
    EXPECT_DOUBLE_EQ(h.clock.RealtimeSeconds(), 0);
}

TEST(FrameLoopTest, RunQuitsOnceTheExitTimeOfGameTimeHasPassed) {
    Engine::EngineHarness h;
    FrameLoop::Options options;
    options.unpaced = true;
    options.exitAfterSeconds = 0.5;
    FrameLoop::Run(h.engine(), options);
    EXPECT_TRUE(h.engine().hasQuit());
    EXPECT_GE(Time::time(), 0.5);
    EXPECT_LT(Time::time(), 0.5 + 3.0 / FrameLoop::kFramesPerSecond);
}

}  // namespace
}  // namespace Tovu::App
