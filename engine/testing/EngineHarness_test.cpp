/*
 * Drives an EngineHarness by hand and checks the effect on the static Time, Prefs, Input, Console
 * and RectTransform state. That state is shared by the process, so each test builds its own
 * harness and counts frames from zero. Frames come from Tick, RunFrames, RunFor and RunUntil,
 * while moving h.clock directly changes real time alone.
 */
#include "engine/testing/EngineHarness.h"

#include <gtest/gtest.h>

#include "engine/device/Input.h"
#include "engine/device/Prefs.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

TEST(EngineHarnessTest, TickAdvancesTheFakeClockAndTheFrame) {
    EngineHarness h;
    h.Tick();
    h.Tick(0.5f);
    EXPECT_EQ(Time::frameCount(), 2);
    // The tolerance is needed because kFrame is a float, and 1.f / 60.f widened to double is not
    // exactly 1.0 / 60.
    EXPECT_NEAR(h.clock.RealtimeSeconds(), 0.5 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(Time::time(), 0.5 + 1.0 / 60, 1e-6);
}

TEST(EngineHarnessTest, RunForCountsWholeFrames) {
    EngineHarness h;
    h.RunFor(1.0);
    EXPECT_EQ(Time::frameCount(), 60);
    // Two frames of 0.1 s reach only 0.2 s, so a third is run and overshoots the 0.25 s asked for:
    // 60 + 3 = 63.
    h.RunFor(0.25, 0.1f);
    EXPECT_EQ(Time::frameCount(), 63);
    h.RunFor(0);
    EXPECT_EQ(Time::frameCount(), 63);
}

TEST(EngineHarnessTest, RunUntilReportsWhetherThePredicateHeld) {
    EngineHarness h;
    EXPECT_TRUE(h.RunUntil([] { return Time::time() >= 0.5; }, 2.0));
    EXPECT_EQ(Time::frameCount(), 30);
    EXPECT_TRUE(h.RunUntil([] { return true; }, 0));  // checked before any frame
    EXPECT_EQ(Time::frameCount(), 30);
    // A predicate that stays false uses up the whole limit: 1 s is 60 more frames, on top of the
    // 30 already run.
    EXPECT_FALSE(h.RunUntil([] { return false; }, 1.0));
    EXPECT_EQ(Time::frameCount(), 90);
}

TEST(EngineHarnessTest, AdvancingTheClockRunsNoFrame) {
    EngineHarness h;
    h.clock.Advance(10);
    EXPECT_EQ(Time::frameCount(), 0);
    // realtimeSinceStartup reads the clock at the call, whereas time() moves only in BeginFrame.
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 10);
    EXPECT_DOUBLE_EQ(Time::time(), 0);
}

TEST(EngineHarnessTest, EachHarnessStartsFromAFreshProcessState) {
    {
        // The inner block destroys this harness before the next one is made, so the two never
        // share the static state.
        EngineHarness h;
        h.RunFrames(5);
        Time::set_timeScale(3);
        Prefs::SetInt("k", 1);
        RectTransform::SetRootSize({10, 10});
        Input::QueueKeyPress(KeyCode::Escape);
        Console::Error("noise");
        EXPECT_EQ(h.log.Texts(LogType::Error).size(), 1u);
    }
    EngineHarness h;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_EQ(RectTransform::RootSize(), Vec2(540, 960));
    // A frame is run before the input check, so that an Escape press left in the queue would have
    // a chance to show.
    h.Tick();
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_TRUE(h.log.entries().empty());
    EXPECT_EQ(h.scenes().sceneCount(), 0);
}

TEST(EngineHarnessTest, SettingsAndResourcesAreInMemory) {
    EngineHarness h;
    Prefs::SetString("name", "x");
    // Written through the static Prefs and read through the harness's own store, which shows that
    // both reach the same data.
    EXPECT_EQ(h.prefs->GetString("name"), "x");
    h.resources->Add("Configs/A.json", "{}");
    EXPECT_TRUE(h.resources->Exists("Configs/A.json"));
}

}  // namespace
}  // namespace Tovu::Engine
