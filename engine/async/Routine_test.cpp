/*
 * Checks the routine scheduler with a hand-driven frame loop, so that a resumption can be pinned
 * to an exact frame and step. Tests start small coroutines, advance the loop, and compare a log, a
 * counter or a recorded frame number with the expected one. The coroutines write to the test's
 * variables by reference, so those must stay alive as long as a coroutine can still run. Time and
 * Console are global, so the fixture resets them between tests.
 */
#include "engine/async/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;

// Drives frames the way the engine does: time, then the routine step, then the end-of-frame step.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::UseClock(&clock);
    }
    void TearDown() override {
        Time::UseClock(nullptr);
        Time::Reset();
        Console::Reset();
    }

    // The counter goes up and time moves before either step runs, so a routine resumed here sees
    // the new frame's number and delta. phase tells At() which step is executing.
    void Frame(float dt = 0.1f) {
        ++frame;
        clock.Advance(dt);
        Time::BeginFrame(dt);
        phase = "update";
        scheduler.RunUpdate();
        phase = "end";
        scheduler.RunEndOfFrame();
        phase = "between";
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            Frame(dt);
        }
    }
    std::string At() const { return std::to_string(frame) + ":" + phase; }

    FakeClock clock;
    RoutineScheduler scheduler;
    int frame = 0;
    std::string phase = "between";
};

// Counts destructions, to see that frames were destroyed.
struct Sentinel {
    explicit Sentinel(int& n) : destroyed(&n) {}
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() { ++*destroyed; }
    int* destroyed;
};

// at is taken by value so that the coroutine frame holds its own copy; a reference to the caller's
// temporary would dangle once the routine is resumed in a later frame.
Routine Record(std::vector<std::string>& log, std::function<std::string()> at) {
    log.push_back("start " + at());
    co_await NextFrame();
    log.push_back("next " + at());
    co_await NextFrame();
    log.push_back("end " + at());
}

TEST_F(RoutineTest, RunsUpToItsFirstWaitWhenStartedThenOncePerFrame) {
    std::vector<std::string> log;
    auto h = scheduler.Start(Record(log, [this] { return At(); }));
    EXPECT_THAT(log, ElementsAre("start 0:between"));
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    Frames(3);
    EXPECT_THAT(log, ElementsAre("start 0:between", "next 1:update", "end 2:update"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    h.Stop();  // inert
}

// One wait, then the frame at which the routine went on.
template <class W>
Routine WaitOnce(W wait, int& resumedAt, const int& frame) {
    co_await std::move(wait);
    resumedAt = frame;
}

// A Routine can be moved but not copied and runs once, so a case holds a function that makes one,
// bound to the test's own variables when the test runs.
struct WaitCase {
    const char* name;
    std::function<Routine(int& resumedAt, const int& frame)> make;
    float timeScale;
    int expectedFrame;
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesAtTheExpectedFrame) {
    Time::set_timeScale(GetParam().timeScale);
    int resumedAt = -1;
    scheduler.Start(GetParam().make(resumedAt, frame));
    // The bound of 20 keeps a wait that never ends from hanging the test; resumedAt then stays -1
    // and the comparison fails.
    for (int i = 0; i < 20 && resumedAt < 0; ++i) {
        Frame(0.1f);
    }
    EXPECT_EQ(resumedAt, GetParam().expectedFrame);
}

// Frames last 0.1 s of real time. At half scale each adds 0.05 s, so 0.3 s takes 6 frames. The
// realtime wait of 0.25 s is short after 2 frames (0.2) and over after 3 (0.3), although scaled
// time stands still. Predicates see the number Frame has just raised, so f >= 4 first holds in
// frame 4.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", [](int& r, const int& f) { return WaitOnce(NextFrame(), r, f); }, 1.0f, 1},
        WaitCase{"Seconds", [](int& r, const int& f) { return WaitOnce(WaitForSeconds(0.3f), r, f); }, 1.0f,
                 3},
        WaitCase{"ZeroSeconds", [](int& r, const int& f) { return WaitOnce(WaitForSeconds(0), r, f); }, 1.0f,
                 1},
        WaitCase{"SecondsAreScaled",
                 [](int& r, const int& f) { return WaitOnce(WaitForSeconds(0.3f), r, f); }, 0.5f, 6},
        WaitCase{"RealtimeIgnoresTheScale",
                 [](int& r, const int& f) { return WaitOnce(WaitForSecondsRealtime(0.25f), r, f); }, 0.0f, 3},
        WaitCase{"Until",
                 [](int& r, const int& f) { return WaitOnce(WaitUntil([&f] { return f >= 4; }), r, f); },
                 1.0f, 4},
        WaitCase{"While",
                 [](int& r, const int& f) { return WaitOnce(WaitWhile([&f] { return f < 2; }), r, f); }, 1.0f,
                 2},
        WaitCase{"UntilAlreadyTrueStillWaitsAFrame",
                 [](int& r, const int& f) { return WaitOnce(WaitUntil([] { return true; }), r, f); }, 1.0f,
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

Routine EndOfFrameThenNext(std::vector<std::string>& log, std::function<std::string()> at) {
    co_await WaitForEndOfFrame();
    log.push_back("eof " + at());
    co_await NextFrame();
    log.push_back("next " + at());
    co_await WaitForEndOfFrame();
    log.push_back("eof " + at());
}

// Frame 1 is built by hand because the routine has to start after BeginFrame but before RunUpdate,
// which passes over it as its wait belongs to the end step. The NextFrame begun in that end step
// is over in frame 2's update, and the wait begun there ends in frame 2's end step.
TEST_F(RoutineTest, EndOfFrameResumesInTheEndStepOfTheSameFrame) {
    std::vector<std::string> log;
    ++frame;
    Time::BeginFrame(0.1f);
    phase = "update";  // started from an Update of frame 1, before the routine step
    scheduler.Start(EndOfFrameThenNext(log, [this] { return At(); }));
    scheduler.RunUpdate();
    EXPECT_TRUE(log.empty());
    phase = "end";
    scheduler.RunEndOfFrame();
    phase = "between";
    Frames(2);
    EXPECT_THAT(log, ElementsAre("eof 1:end", "next 2:update", "eof 2:end"));
}

Routine Child(std::vector<std::string>& log, std::function<std::string()> at, int& destroyed) {
    Sentinel s(destroyed);
    log.push_back("child start " + at());
    co_await NextFrame();
    log.push_back("child end " + at());
}

Routine Instant(std::vector<std::string>& log) {
    log.push_back("instant");
    co_return;
}

Routine Parent(std::vector<std::string>& log, std::function<std::string()> at, int& destroyed) {
    Sentinel s(destroyed);
    log.push_back("parent start " + at());
    co_await Instant(log);
    co_await Child(log, at, destroyed);
    log.push_back("parent end " + at());
}

// The child's end resumes the parent within the same step, so both end lines carry 1:update. The
// parent's and the child's frames each hold a Sentinel, hence the count of 2.
TEST_F(RoutineTest, NestedRoutineRunsInsideAndItsParentGoesOnWhenItEnds) {
    std::vector<std::string> log;
    int destroyed = 0;
    auto h = scheduler.Start(Parent(
        log, [this] { return At(); }, destroyed));
    EXPECT_THAT(log, ElementsAre("parent start 0:between", "instant", "child start 0:between"));
    EXPECT_EQ(scheduler.RunningCount(), 1u);  // one routine, nested
    Frame();
    EXPECT_THAT(log, ElementsAre("parent start 0:between", "instant", "child start 0:between",
                                 "child end 1:update", "parent end 1:update"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(destroyed, 2);
}

// Stop destroys only the outermost frame directly; the child goes with it because the parent's
// frame holds the awaiter that owns the child.
TEST_F(RoutineTest, StoppingAParentDestroysItsSuspendedChild) {
    std::vector<std::string> log;
    int destroyed = 0;
    auto h = scheduler.Start(Parent(
        log, [this] { return At(); }, destroyed));
    h.Stop();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(h.IsRunning());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("parent start 0:between", "instant", "child start 0:between"));
}

Routine Ticker(int& ticks, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        ++ticks;
    }
}

Routine WaitForHandle(RoutineHandle other, int& resumedAt, const int& frame) {
    co_await other;
    resumedAt = frame;
}

// Routines are polled in the order they were started. The waiter comes after the ticker, so it
// sees the end in frame 2; in the opposite order it would go on in frame 3.
TEST_F(RoutineTest, WaitingForAnotherRoutineResumesOnceItEnded) {
    int ticks = 0;
    int resumedAt = -1;
    auto ticker = scheduler.Start(Ticker(ticks, 2));
    scheduler.Start(WaitForHandle(ticker, resumedAt, frame));
    Frame();
    EXPECT_EQ(resumedAt, -1);
    Frame();  // the ticker ends in this step, before the waiter is asked
    EXPECT_EQ(resumedAt, 2);

    resumedAt = -1;
    scheduler.Start(WaitForHandle(ticker, resumedAt, frame));  // ended already: no wait at all
    EXPECT_EQ(resumedAt, 2);
}

template <class T>
Routine AwaitPromise(Promise<T> p, std::vector<std::string>& log, const int& frame) {
    // p is a copy while the test settles the original, so the two have to share one state. The
    // wait itself returns nothing, and the outcome is read from p afterwards.
    co_await p;
    log.push_back(std::to_string(frame) + (p.IsResolved() ? " resolved" : " rejected"));
}

// One promise settles between frames 1 and 2, the other between 2 and 3, which gives the numbers 2
// and 3. The last has settled before it is awaited, so its line is written inside Start, while the
// counter still reads 3.
TEST_F(RoutineTest, WaitingForAPromiseResumesAfterEitherOutcome) {
    std::vector<std::string> log;
    Promise<int> resolved;
    Promise<> rejected;
    scheduler.Start(AwaitPromise(resolved, log, frame));
    scheduler.Start(AwaitPromise(rejected, log, frame));
    Frame();
    resolved.Resolve(1);
    EXPECT_TRUE(log.empty());  // resumes in the routine step, not inside Resolve
    Frame();
    rejected.Reject(std::runtime_error("no"));
    Frame();
    scheduler.Start(AwaitPromise(Promise<>::Resolved(), log, frame));
    EXPECT_THAT(log, ElementsAre("2 resolved", "3 rejected", "3 resolved"));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

Routine StopsItself(RoutineHandle& self, std::vector<std::string>& log) {
    // self is filled in only when Start returns, so the routine has to wait once before it can
    // stop itself through it.
    co_await NextFrame();
    log.push_back("before stop");
    self.Stop();
    log.push_back("after stop");  // runs on to the next wait
    co_await NextFrame();
    log.push_back("never");
}

TEST_F(RoutineTest, StopFromInsideItselfEndsItAtItsNextWait) {
    std::vector<std::string> log;
    RoutineHandle self;
    self = scheduler.Start(StopsItself(self, log));
    Frames(3);
    EXPECT_THAT(log, ElementsAre("before stop", "after stop"));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

Routine StopsOther(RoutineHandle& other) {
    co_await NextFrame();
    other.Stop();
}

// In frame 1 the order is ticker A, the two stoppers, ticker B. B is already in the list being
// walked when it is stopped, and is passed over because it is marked as ended.
TEST_F(RoutineTest, StoppingAnotherRoutineFromAStepIsSafeWhateverTheOrder) {
    int ticksA = 0, ticksB = 0;
    RoutineHandle before = scheduler.Start(Ticker(ticksA, 5));
    RoutineHandle after;
    scheduler.Start(StopsOther(before));
    RoutineHandle stopperOfLater = scheduler.Start(StopsOther(after));
    after = scheduler.Start(Ticker(ticksB, 5));
    Frames(3);
    EXPECT_EQ(ticksA, 1);  // resumed in frame 1 before the stopper ran
    EXPECT_EQ(ticksB, 0);  // stopped before its turn in frame 1
    EXPECT_FALSE(before.IsRunning());
    EXPECT_FALSE(after.IsRunning());
    EXPECT_FALSE(stopperOfLater.IsRunning());
}

TEST_F(RoutineTest, StopAllOfAnOwnerLeavesOthersRunning) {
    int a = 0, b = 0, c = 0;
    int ownerA = 0, ownerB = 0;
    scheduler.Start(Ticker(a, 10), &ownerA);
    scheduler.Start(Ticker(b, 10), &ownerB);
    scheduler.Start(Ticker(c, 10), &ownerA);
    Frame();
    scheduler.StopAll(&ownerA);
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    Frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(b, 3);
    scheduler.StopAll();
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

Routine Throws(int& reached) {
    co_await NextFrame();
    ++reached;
    throw std::runtime_error("routine failed");
}

Routine ThrowsAtOnce() {
    throw ArgumentException("at once");
    // Never reached; it is here to make the function a coroutine, so that the exception goes
    // through the promise and not straight to the caller of ThrowsAtOnce.
    co_return;
}

Routine ParentOfThrowing(int& reached, bool& parentWentOn) {
    co_await Throws(reached);
    parentWentOn = true;
}

// The failures come in this order: ThrowsAtOnce inside Start, then in frame 1 the plain Throws,
// the one nested in ParentOfThrowing and the predicate. The nested failure is reported once
// although it ends two coroutine frames.
TEST_F(RoutineTest, AFailureIsReportedAndEndsOnlyThatRoutine) {
    std::vector<std::string> where;
    std::vector<std::string> messages;
    ScopedSubscription<const std::exception_ptr&, const std::string&> sub(
        Console::UnhandledException(), [&](const std::exception_ptr& e, const std::string& w) {
            where.push_back(w);
            messages.push_back(DescribeException(e));
        });
    RecordingConsoleSink sink;
    int reached = 0, ticks = 0;
    bool parentWentOn = false;
    auto failing = scheduler.Start(Throws(reached));
    scheduler.Start(Ticker(ticks, 3));
    auto nested = scheduler.Start(ParentOfThrowing(reached, parentWentOn));
    auto atOnce = scheduler.Start(ThrowsAtOnce());
    EXPECT_FALSE(atOnce.IsRunning());
    bool flag = false;
    // flag goes in as a parameter, which the coroutine frame keeps. A capture would live in the
    // lambda object, a temporary that is gone by the time the predicate is asked.
    scheduler.Start([](bool& f) -> Routine {
        co_await WaitUntil([&f]() -> bool {
            if (f) {
                throw std::runtime_error("predicate failed");
            }
            return false;
        });
    }(flag));
    flag = true;
    Frames(3);
    EXPECT_EQ(reached, 2);
    EXPECT_FALSE(parentWentOn);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_EQ(ticks, 3);
    EXPECT_THAT(where, ElementsAre("Routine", "Routine", "Routine", "Routine"));
    EXPECT_THAT(messages[0], ::testing::HasSubstr("at once"));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

Routine Starter(RoutineScheduler& s, int& ticks, std::vector<std::string>& log) {
    co_await NextFrame();
    log.push_back("starting");
    s.Start(Ticker(ticks, 3));
    log.push_back("started");
}

// The new ticker joins after the step's snapshot was taken and its wait carries the current step
// number, so frame 1 leaves it alone and frame 2 gives the first tick.
TEST_F(RoutineTest, StartingARoutineFromAStepRunsItToItsFirstWaitOnly) {
    int ticks = 0;
    std::vector<std::string> log;
    scheduler.Start(Starter(scheduler, ticks, log));
    Frame();
    EXPECT_THAT(log, ElementsAre("starting", "started"));
    EXPECT_EQ(ticks, 0);  // its first wait began in this step
    Frame();
    EXPECT_EQ(ticks, 1);
}

Routine Holds(int& destroyed) {
    Sentinel s(destroyed);
    co_await WaitUntil([] { return false; });
}

Routine HoldsNested(int& destroyed) {
    Sentinel s(destroyed);
    co_await Holds(destroyed);
}

// Three sentinels exist: one in the plain Holds, one in HoldsNested and one in the Holds nested in
// it. The handle outlives the scheduler but refers only weakly to the task, so it reads as not
// running.
TEST_F(RoutineTest, DestroyingTheSchedulerDestroysSuspendedRoutines) {
    int destroyed = 0;
    RoutineHandle h;
    {
        RoutineScheduler local;
        h = local.Start(Holds(destroyed));
        local.Start(HoldsNested(destroyed));
        local.RunUpdate();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();  // the scheduler is gone: inert
}

TEST_F(RoutineTest, AnUnstartedRoutineDestroysItsFrameUnrun) {
    std::vector<std::string> log;
    {
        Routine r = Record(log, [] { return std::string(); });
        EXPECT_TRUE(r.IsValid());
    }
    EXPECT_TRUE(log.empty());
    // An empty Routine has no frame, so Start creates no task and returns an empty handle.
    EXPECT_FALSE(scheduler.Start(Routine()).IsRunning());
}

}  // namespace
}  // namespace Tovu::Engine
