/*
 * Drives the countdown service with a simulated clock, checking when it reports, completes and
 * stops. The fixture's helper starts a timer whose callbacks append to a list and raise a counter,
 * and frames of a quarter second move time on, so the expected counts follow from the frame
 * numbers. Cancelling is tried from outside, by date, from inside a callback, through Init and by
 * destroying the service. The last test covers the text patterns for time spans.
 */
#include "server/timers/CountdownTimerService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "engine/device/Guid.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::Timers {
namespace {

using namespace std::chrono_literals;

// Frames of a quarter second: four make a tick, with no rounding in the clock.
constexpr float kQuarter = 0.25f;

class CountdownTimerServiceTest : public ::testing::Test {
protected:
    void Frames(int n) { h.RunFrames(n, kQuarter); }

    // Declared before the service, so it is destroyed after it: the service's destructor stops
    // routines that run on the engine.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture log;
    std::shared_ptr<CountdownTimerService> service = std::make_shared<CountdownTimerService>();
    std::vector<TimeSpan> progress;
    int completed = 0;

    // The first report arrives inside StartTimer, so progress already has one new entry when this
    // returns.
    std::string Start(TimeSpan ahead) {
        return service->StartTimer(
            Engine::Time::UtcNow() + ahead, [this] { ++completed; },
            [this](TimeSpan left) { progress.push_back(left); });
    }
};

TEST_F(CountdownTimerServiceTest, TicksOnceASecondAndCompletesASecondAfterZero) {
    const std::string id = Start(2s);
    EXPECT_TRUE(Engine::Guid::TryParse(id).has_value()) << id;
    ASSERT_EQ(progress.size(), 1u);  // at once
    EXPECT_EQ(progress[0], 2s);
    EXPECT_TRUE(service->timersDictionary().at(id)->Active());

    // Reports per frame: a new one exactly every fourth quarter-second frame.
    const std::vector<std::size_t> expectedAfterFrame = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    // Eleven frames are 2.75 s: reports of 1 s and 0 s come at frames 4 and 8, and completion
    // waits for frame 12.
    for (std::size_t frame = 0; frame < expectedAfterFrame.size(); ++frame) {
        Frames(1);
        EXPECT_EQ(progress.size(), expectedAfterFrame[frame]) << "frame " << frame + 1;
        EXPECT_EQ(completed, 0) << "frame " << frame + 1;
    }
    EXPECT_EQ(progress[1], 1s);
    EXPECT_EQ(progress[2], 0s);
    Frames(1);  // 3 s after the start
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_TRUE(service->timersDictionary().empty());
    Frames(8);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress.size(), 3u);
}

TEST_F(CountdownTimerServiceTest, PastDateReportsOnceAndCompletesAfterASecond) {
    // A negative time left is passed on as it is, and the check after the first wait ends the
    // loop: four frames, one report.
    Start(-5s);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], -5s);
    Frames(3);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress.size(), 1u);
}

TEST_F(CountdownTimerServiceTest, EmptyCallbacksAreAllowed) {
    service->StartTimer(Engine::Time::UtcNow() + 1s, nullptr, nullptr);
    // Reports fall at 1 s and 0 s left and completion at frame 8, so twelve frames pass through
    // both empty callbacks.
    Frames(12);
    EXPECT_TRUE(service->timersDictionary().empty());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(CountdownTimerServiceTest, CancelledTimersNeverCallBack) {
    const std::string a = Start(2s);
    const std::string b = Start(2s);
    service->Cancel("");
    service->Cancel("not-a-timer");
    EXPECT_EQ(service->timersDictionary().size(), 2u);
    service->Cancel(a);
    EXPECT_EQ(service->timersDictionary().size(), 1u);
    Frames(20);
    EXPECT_EQ(completed, 1);         // b only
    EXPECT_EQ(progress.size(), 4u);  // both first reports, then b at 1 s and 0 s
}

TEST_F(CountdownTimerServiceTest, CancelByDateAndCancelAll) {
    const auto date = Engine::Time::UtcNow() + 10s;
    service->StartTimer(
        date, [this] { ++completed; }, nullptr);
    service->StartTimer(
        date, [this] { ++completed; }, nullptr);
    // One millisecond later than the shared date: cancelling by date needs an exact match.
    const std::string other = Start(10s + 1ms);
    service->Cancel(date);
    ASSERT_EQ(service->timersDictionary().size(), 1u);
    EXPECT_TRUE(service->timersDictionary().contains(other));
    Start(3s);
    service->CancelAll();
    EXPECT_TRUE(service->timersDictionary().empty());
    // Fifteen seconds, beyond the 12 s at which the longest of these would have completed.
    Frames(60);
    EXPECT_EQ(completed, 0);
}

TEST_F(CountdownTimerServiceTest, CancelFromItsOwnProgressStopsIt) {
    std::string id;
    int reports = 0;
    id = service->StartTimer(
        Engine::Time::UtcNow() + 3s, [this] { ++completed; },
        [&](TimeSpan) {
            // On the first report id is still empty, since StartTimer has not returned; the second
            // report is the first that can cancel by id.
            if (++reports == 2) {
                service->Cancel(id);
            }
        });
    Frames(40);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(service->timersDictionary().empty());
}

TEST_F(CountdownTimerServiceTest, FailingCompletionIsLoggedAndTheEntryStays) {
    const std::string id = service->StartTimer(
        Engine::Time::UtcNow(), [] { throw std::runtime_error("boom"); }, nullptr);
    // With no time left at the start, the completion runs after a single wait of four frames.
    Frames(4);
    EXPECT_EQ(log.CountCrashLinesContaining("completion failed"), 1);
    ASSERT_TRUE(service->timersDictionary().contains(id));
    EXPECT_FALSE(service->timersDictionary().at(id)->Active());
    EXPECT_EQ(service->timersDictionary().at(id)->TimeLeft(), "NONE");
    service->Cancel(id);
    EXPECT_TRUE(service->timersDictionary().empty());
}

TEST_F(CountdownTimerServiceTest, InitForgetsAndDestroyStopsEveryTimer) {
    Start(2s);
    service->Init();
    EXPECT_TRUE(service->timersDictionary().empty());
    Start(2s);
    service.reset();  // the routines must not outlive the service
    Frames(20);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(progress.size(), 2u);
}

TEST_F(CountdownTimerServiceTest, SceneLoadsDoNotStopCountdowns) {
    h.scenes().registry().Register("A", 0,
                                   [](Engine::Scene& scene) { Engine::GameObject::Create("A", scene); });
    h.scenes().registry().Register("B", 1,
                                   [](Engine::Scene& scene) { Engine::GameObject::Create("B", scene); });
    h.scenes().LoadScene("A");
    Frames(1);
    Start(2s);
    h.scenes().LoadScene("B");
    // Twelve frames are the 3 s that a 2 s countdown needs, all of them after scene B was asked
    // for.
    Frames(12);
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_EQ(completed, 1);
}

TEST_F(CountdownTimerServiceTest, TimeScaleDoesNotSpeedCountdownsUp) {
    Tovu::Testing::ScopedGlobal scale(&Engine::Time::set_timeScale, 4.f, 1.f);
    Start(2s);
    // At a scale of 4, scaled time would reach a full second in the first frame; three frames
    // without a new report show that real time is used.
    Frames(3);
    EXPECT_EQ(progress.size(), 1u);
    Frames(1);
    EXPECT_EQ(progress.size(), 2u);
}

TEST(TimeSpanFormat, Patterns) {
    struct Case {
        TimeSpan span;
        const char* pattern;
        const char* out;
    };
    // Fields are parts and not totals: 27 h gives "03" for hours, and 49 h 2 s gives 2 days and 1
    // hour. The patterns drop the sign, so minus 61 s reads 01:01.
    const Case cases[] = {
        {5min + 7s, "mm\\:ss", "05:07"},
        {-400ms, "mm\\:ss", "00:00"},
        {-(61s), "mm\\:ss", "01:01"},
        {3h + 4min + 5s, "hh\\:mm\\:ss", "03:04:05"},
        {27h, "hh\\:mm\\:ss", "03:00:00"},
        {49h + 2s, "dd\\.hh\\:mm\\:ss", "02.01:00:02"},
        {6 * 24h, "%d", "6"},
        {6 * 24h, "d' days'", "6 days"},
        {6 * 24h, "dd days", "dd days"},  // malformed: shown as it stands
        {1s + 250ms, "ss\\.ff", "01.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeSpan(c.span, c.pattern), c.out) << c.pattern;
    }
    // This form keeps the sign and puts days in front when there are some: 51 h 4 min 5 s gives
    // 2.03:04:05.
    EXPECT_EQ(TimeSpanText(2 * 24h + 3h + 4min + 5s), "2.03:04:05");
    EXPECT_EQ(TimeSpanText(-(5s)), "-00:00:05");
}

}  // namespace
}  // namespace Tovu::Timers
