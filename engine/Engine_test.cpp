/*
 * Drives single frames through the harness and checks what they did, mostly by the order of
 * entries in a shared log or by counting calls. Covered are the phase order, where the engine's
 * own steps fall, removal of handlers during a run, failures, quitting and the delta taken from
 * the clock. An exception that escapes a handler does not reach the test: the harness collects it,
 * and UnhandledReports gives it as text.
 */
#include "engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/testing/LifecycleRecorder.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class EngineTest : public ::testing::Test {
protected:
    // Declared before the harness so that it outlives it: recorders destroyed with the engine may
    // still write here.
    std::vector<std::string> log;
    EngineHarness h;
};

TEST_F(EngineTest, OneTickRunsThePhasesInFrameOrder) {
    std::vector<std::string> expected;
    for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
        auto phase = static_cast<Phase>(p);
        h.engine().AddPhaseHandler(phase, PhaseName(phase),
                                   [this, phase] { log.push_back(PhaseName(phase)); });
        expected.push_back(PhaseName(phase));
    }
    h.Tick();
    EXPECT_THAT(log, ElementsAreArray(expected));
    // The check above takes its order from the enum itself, so it would pass for any order; this
    // list pins the order down.
    EXPECT_THAT(expected, ElementsAre("Time", "Services", "Input", "Scenes", "Start", "Update", "Routines",
                                      "Animators", "TweensScaled", "TweensUnscaled", "ParticlesAudio",
                                      "Render", "EndOfFrame", "Destroy"));
}

TEST_F(EngineTest, EngineStepsSitInTheirPhases) {
    for (Phase phase : {Phase::Time, Phase::Services, Phase::Input, Phase::Scenes, Phase::Start,
                        Phase::Update, Phase::Routines, Phase::Render, Phase::EndOfFrame, Phase::Destroy}) {
        // A bracketed marker is logged after the engine's own step, so entries between "[Scenes]"
        // and "[Start]", for example, come from the Start step.
        h.engine().AddPhaseHandler(phase, PhaseName(phase), [this, phase] {
            log.push_back(std::string("[") + PhaseName(phase) + "]");
        });
    }
    h.scenes().registry().Register("S", [this](Scene& scene) {
        log.push_back("scene built");
        auto* r = GameObject::Create("R", scene)->AddComponent<LifecycleRecorder>(log, "r");
        r->onStart = [this](LifecycleRecorder& self) {
            // The log is passed as a parameter, not captured: a coroutine keeps its parameters
            // across suspensions, while captures would die with this temporary lambda.
            self.StartRoutine([](std::vector<std::string>& out) -> Routine {
                out.push_back("routine starts");
                // The routine begins inside Start, so this wait is over in the Routines phase of
                // the same tick.
                co_await NextFrame();
                out.push_back("routine step");
                co_await WaitForEndOfFrame();
                out.push_back("routine end of frame");
            }(log));
        };
        // The destroy is deferred: the routine still gets its end of frame, and OnDisable and
        // OnDestroy come in the Destroy phase.
        r->onUpdate = [](LifecycleRecorder& self) { Destroy(self.gameObject()); };
    });
    // Only queues the load; "scene built" is logged in the Scenes phase of the tick below.
    h.scenes().LoadScene("S");
    Input::QueueKeyPress(KeyCode::Escape);
    bool backSeenInUpdate = false;
    h.engine().AddPhaseHandler(Phase::Update, "back", [&] { backSeenInUpdate = Input::GetBackKeyDown(); });
    h.Tick();
    EXPECT_TRUE(backSeenInUpdate);
    EXPECT_THAT(
        log, ElementsAre("[Time]", "[Services]", "[Input]", "scene built", "r.Awake", "r.OnEnable",
                         "[Scenes]", "r.Start", "routine starts", "r.OnApplicationPause(false)", "[Start]",
                         "r.Update", "[Update]", "routine step", "[Routines]", "[Render]",
                         "routine end of frame", "[EndOfFrame]", "r.OnDisable", "r.OnDestroy", "[Destroy]"));
}

TEST_F(EngineTest, TimeAdvancesAtTheStartOfTheFrame) {
    // No frame gives a negative delta, so -1 would show that the handler never ran.
    float seenDelta = -1;
    h.engine().AddPhaseHandler(Phase::Update, "read", [&] { seenDelta = Time::deltaTime(); });
    // Of 0.1 s real time, game time gets 0.1 * 0.5 = 0.05, while the unscaled delta stays 0.1.
    Time::set_timeScale(0.5f);
    h.Tick(0.1f);
    EXPECT_FLOAT_EQ(seenDelta, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), h.clock.RealtimeSeconds());
}

TEST_F(EngineTest, AFailingHandlerIsReportedAndTheFrameGoesOn) {
    int after = 0;
    h.engine().AddFramePoller("HttpClient.Poll", [] { throw IOException("socket closed"); });
    h.engine().AddFramePoller("Other", [&] { ++after; });
    h.engine().AddPhaseHandler(Phase::Render, "Render", [&] { ++after; });
    h.Tick();
    // One from the poller after the failing one in the same phase, one from a later phase.
    EXPECT_EQ(after, 2);
    EXPECT_THAT(h.UnhandledReports(), ElementsAre("HttpClient.Poll: IOException: socket closed"));
}

TEST_F(EngineTest, HandlersMayRemoveThemselvesAndOthers) {
    Engine::HandlerId second = 0;
    int firstRuns = 0, secondRuns = 0;
    // Declared before the handler and captured by reference, since the id is known only once
    // AddPhaseHandler has returned.
    Engine::HandlerId first = 0;
    first = h.engine().AddPhaseHandler(Phase::Update, "first", [&] {
        ++firstRuns;
        h.engine().RemovePhaseHandler(first);
        // `second` is still ahead in this same run; its cleared entry is skipped, so it does not
        // run even in the first frame.
        h.engine().RemovePhaseHandler(second);
    });
    second = h.engine().AddPhaseHandler(Phase::Update, "second", [&] { ++secondRuns; });
    h.RunFrames(3);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
}

TEST_F(EngineTest, QuitRequestedByTheGameTakesEffectAtTheEndOfTheFrame) {
    auto* r = GameObject::Create("R", h.scene())->AddComponent<LifecycleRecorder>(log, "r");
    r->recordUpdate = false;
    // Only asks to quit: the frame goes on through Destroy, so "destroy step" is logged before
    // OnApplicationQuit.
    r->onUpdate = [](LifecycleRecorder&) { Application::Quit(); };
    h.engine().AddPhaseHandler(Phase::Destroy, "last", [this] { log.push_back("destroy step"); });
    h.Tick();
    EXPECT_TRUE(h.engine().hasQuit());
    EXPECT_EQ(log.back(), "r.OnApplicationQuit");
    EXPECT_EQ(log[log.size() - 2], "destroy step");
    EXPECT_EQ(h.prefs->flushCount(), 1);
}

TEST_F(EngineTest, TickFromClockUsesRealTimeCappedAtALongFrame) {
    h.clock.Advance(0.02);
    EXPECT_NEAR(h.engine().TickFromClock(), 0.02f, 1e-6f);
    h.clock.Advance(10);
    EXPECT_FLOAT_EQ(h.engine().TickFromClock(), Engine::kMaxDeltaTime);
    // The clock has not moved since the last call; a result of 0 shows that the rest of the 10 s
    // was not carried over.
    EXPECT_FLOAT_EQ(h.engine().TickFromClock(), 0.f);
}

TEST_F(EngineTest, AFrameCannotStartInsideAFrame) {
    h.engine().AddPhaseHandler(Phase::Update, "nested", [this] { h.engine().Tick(0.1f); });
    h.Tick();
    // The inner Tick throws before it advances time, so only the outer frame is counted.
    EXPECT_EQ(Time::frameCount(), 1);
    ASSERT_EQ(h.UnhandledReports().size(), 1u);
    EXPECT_EQ(h.UnhandledReports()[0],
              "nested: InvalidOperationException: a frame cannot start inside another frame");
}

TEST_F(EngineTest, TheCurrentEngineIsTheNewest) {
    EXPECT_EQ(Engine::Current(), &h.engine());
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_THROW(h.engine().AddPhaseHandler(Phase::Count, "x", [] {}), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Tovu::Engine
