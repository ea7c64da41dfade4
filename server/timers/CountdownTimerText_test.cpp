/*
 * Runs the countdown text against a real countdown service and a simulated clock, checking the
 * label, the background and how the promises end. The fixture builds an object with a child label
 * and hands the component its service; frames of a quarter second then move time on. A 1 s
 * countdown needs eight frames to complete, since it still waits a second after reporting zero.
 * The last tests take the text or the service away, or supply the service through the locator.
 */
#include "server/timers/CountdownTimerText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/logger/TovuException.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "server/timers/CountdownTimerService.h"

namespace Tovu::Timers {
namespace {

using namespace std::chrono_literals;
using Engine::GameObject;

// Exact in binary, so four frames add up to one second.
constexpr float kQuarter = 0.25f;

class CountdownTimerTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.scene();
        object = GameObject::CreateUI("Countdown");
        // The label is made before the component is added, because OnEnable takes its text from
        // the children present then.
        label = GameObject::CreateUI("Label", object->transform())->AddComponent<Engine::Text>();
        label->set_text("old");
        timer = object->AddComponent<CountdownTimerText>();
        timer->timerService = service;
    }
    void Frames(int n) { h.RunFrames(n, kQuarter); }
    static Engine::UtcTime In(TimeSpan t) { return Engine::Time::UtcNow() + t; }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture log;
    std::shared_ptr<CountdownTimerService> service = std::make_shared<CountdownTimerService>();
    GameObject* object = nullptr;
    Engine::Text* label = nullptr;
    CountdownTimerText* timer = nullptr;
};

TEST_F(CountdownTimerTextTest, FindsItsTextAndCountsDownToComplete) {
    EXPECT_EQ(timer->uiText.Get(), label);
    timer->completeText = "Ready!";
    timer->format = "Ends in {0}";
    auto promise = timer->StartTimer(In(2s));
    EXPECT_EQ(label->text(), "Ends in 00:02");
    Frames(4);
    EXPECT_EQ(label->text(), "Ends in 00:01");
    Frames(4);
    EXPECT_EQ(label->text(), "Ends in 00:00");
    EXPECT_TRUE(promise.IsPending());
    Frames(4);
    EXPECT_EQ(label->text(), "Ready!");
    ASSERT_TRUE(promise.IsResolved());
    EXPECT_EQ(promise.value(), TimerResult::Complete);
    EXPECT_FALSE(timer->countDownTimerId().has_value());
}

TEST_F(CountdownTimerTextTest, MalformedFormatShowsRaw) {
    // One argument is supplied, number 0, so {1} has nothing to stand for and the raw text is
    // shown.
    timer->format = "Ends {1}";
    timer->StartTimer(In(2s));
    EXPECT_EQ(label->text(), "Ends {1}");
}

TEST_F(CountdownTimerTextTest, TimeParts) {
    struct Case {
        TimeSpan left;
        bool daysOnly;
        const char* out;
    };
    // The rows sit at the edges of the ranges: one second under an hour and under a day, and a
    // full hour. Beyond a day the hours run on, as in 30:15:20, unless days only is asked for.
    const Case cases[] = {
        {59min + 59s, false, "59:59"},
        {1h, false, "01:00:00"},
        {23h + 59min + 59s, false, "23:59:59"},
        {30h + 15min + 20s, false, "30:15:20"},
        {27h, true, "1 day"},
        {49h, true, "2 days"},
        {-400ms, false, "00:00"},
    };
    // A bare day number: FormatTime adds "day" or "days" itself.
    timer->daysOnlyFormat = "%d";
    for (const auto& c : cases) {
        timer->useDaysOnlyFormat = c.daysOnly;
        EXPECT_EQ(timer->FormatTime(c.left), c.out);
    }
}

TEST_F(CountdownTimerTextTest, AboveMinHoursHidesBackgroundAndKeepsText) {
    auto* bg = GameObject::CreateUI("Bg", object->transform())->AddComponent<Engine::Image>();
    timer->bg = bg;
    timer->minHoursToShow = 2;
    timer->StartTimer(In(5h));
    EXPECT_FALSE(bg->enabled());
    EXPECT_EQ(label->text(), "");  // cleared at the start, then left alone
    EXPECT_FALSE(timer->CanShow());

    label->set_text("old");
    // Exactly two hours is within the limit, as the comparison includes it.
    timer->StartTimer(In(2h));
    EXPECT_TRUE(bg->enabled());
    EXPECT_EQ(label->text(), "02:00:00");
    EXPECT_TRUE(timer->CanShow());
}

TEST_F(CountdownTimerTextTest, RestartWarnsAndCancelsTheFirst) {
    auto first = timer->StartTimer(In(10s));
    // The first is still pending, so it is cancelled and its timer removed before the second
    // starts; one timer is left in the service.
    auto second = timer->StartTimer(In(10s));
    EXPECT_EQ(log.CountCrashLinesContaining("Timer is already active, cancelling"), 1);
    ASSERT_TRUE(first.IsResolved());
    EXPECT_EQ(first.value(), TimerResult::Cancelled);
    EXPECT_TRUE(second.IsPending());
    EXPECT_EQ(service->timersDictionary().size(), 1u);

    auto shortOne = timer->StartTimer(In(1s));  // replaces the pending second: warns again
    EXPECT_EQ(log.CountCrashLinesContaining("Timer is already active, cancelling"), 2);
    Frames(8);
    ASSERT_TRUE(shortOne.IsResolved());
    EXPECT_EQ(shortOne.value(), TimerResult::Complete);
    timer->StartTimer(In(1s));
    // The last countdown had completed: no warning this time.
    EXPECT_EQ(log.CountCrashLinesContaining("Timer is already active, cancelling"), 2);
}

TEST_F(CountdownTimerTextTest, EveryEndingSettlesThePromise) {
    auto stopped = timer->StartTimer(In(10s));
    timer->StopTimer();
    EXPECT_EQ(stopped.value(), TimerResult::Cancelled);
    EXPECT_EQ(label->text(), "");

    auto cancelled = timer->StartTimer(In(10s));
    timer->CancelTimer();
    ASSERT_TRUE(cancelled.IsResolved());
    EXPECT_EQ(cancelled.value(), TimerResult::Cancelled);

    auto replaced = timer->StartTimer(In(10s));
    // A past date takes the running countdown down without a warning, and its own promise is
    // resolved before StartTimer returns.
    auto past = timer->StartTimer(In(-1s));
    ASSERT_TRUE(replaced.IsResolved());
    EXPECT_EQ(replaced.value(), TimerResult::Cancelled);
    ASSERT_TRUE(past.IsResolved());
    EXPECT_EQ(past.value(), TimerResult::Other);
    EXPECT_TRUE(service->timersDictionary().empty());

    auto destroyed = timer->StartTimer(In(10s));
    Engine::Destroy(object);
    // A frame for the destruction to run OnDestroy, which settles the promise.
    Frames(1);
    ASSERT_TRUE(destroyed.IsResolved());
    EXPECT_EQ(destroyed.value(), TimerResult::Cancelled);
    EXPECT_TRUE(service->timersDictionary().empty());
    Frames(60);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(CountdownTimerTextTest, ChainsGoOnAfterCancel) {
    bool ranOn = false;
    timer->StartTimer(In(10s)).Then([&](TimerResult) { ranOn = true; });
    timer->CancelTimer();
    // The handler has run with no frame in between: cancelling resolves the promise on the spot.
    EXPECT_TRUE(ranOn);
}

TEST_F(CountdownTimerTextTest, WithoutTextTheStartRejects) {
    // No child label, so OnEnable finds nothing and uiText stays empty.
    auto* bare = GameObject::CreateUI("Bare")->AddComponent<CountdownTimerText>();
    bare->timerService = service;
    auto promise = bare->StartTimer(In(10s));
    ASSERT_TRUE(promise.IsRejected());
    EXPECT_TRUE(Engine::IsException<Core::Error::TovuException>(promise.error()));
    EXPECT_TRUE(service->timersDictionary().empty());
}

TEST_F(CountdownTimerTextTest, WithoutServiceTheStartRejects) {
    Tovu::Services::ServiceLocator::set_Current(nullptr);
    // With neither a locator nor a service of its own, the lookup in StartTimer throws and the
    // exception becomes the rejection.
    timer->timerService.reset();
    auto promise = timer->StartTimer(In(10s));
    EXPECT_TRUE(promise.IsRejected());
    // The lookup comes before the promise is stored, so a failed first start leaves the field
    // empty.
    EXPECT_FALSE(timer->lifecyclePromise().has_value());
}

TEST_F(CountdownTimerTextTest, UsesTheRegisteredService) {
    // Puts a locator in place for this test and sets it back to null when the scope ends.
    Tovu::Testing::ScopedGlobal locator(&Tovu::Services::ServiceLocator::set_Current,
                                        std::make_shared<Tovu::Services::ServiceLocator>(), nullptr);
    Tovu::Services::ServiceLocator::Current()->Register<ICountdownTimerService>(service);
    timer->timerService.reset();
    auto promise = timer->StartTimer(In(1s));
    EXPECT_EQ(service->timersDictionary().size(), 1u);
    Frames(8);
    EXPECT_EQ(promise.value(), TimerResult::Complete);
}

}  // namespace
}  // namespace Tovu::Timers
