/*
 * Drives a PromiseTimer by hand, with invented frame times instead of a clock, and checks at which
 * Update each wait settles and with what outcome. Handlers run inside the Update or Cancel call
 * that settles their promise, so the tests can read the results straight after that call. The
 * first tests cover counting time and what conditions are given; the later ones cover cancelling,
 * failing conditions, and handlers that change or destroy the timer while its Update is still
 * running.
 */
#include "engine/async/PromiseTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;

// Updates the timer until the promise settles; returns the number of the update that settled it (1-based),
// or 0 when it did not within `limit`.
int UpdatesUntilSettled(PromiseTimer& timer, const Promise<>& p, float dt, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        timer.Update(dt);
        // Asked after each Update, so a wait that settles in the first call gives 1 and leaves 0
        // free to mean the limit ran out.
        if (!p.IsPending()) {
            return i;
        }
    }
    return 0;
}

struct WaitForCase {
    float seconds;
    float frameTime;
    int expectedUpdate;
};

class WaitForTest : public ::testing::TestWithParam<WaitForCase> {};

TEST_P(WaitForTest, ResolvesAtTheFirstUpdateThatReachesTheTime) {
    PromiseTimer timer;
    auto p = timer.WaitFor(GetParam().seconds);
    EXPECT_TRUE(p.IsPending());
    EXPECT_EQ(UpdatesUntilSettled(timer, p, GetParam().frameTime), GetParam().expectedUpdate);
    EXPECT_TRUE(p.IsResolved());
    EXPECT_EQ(timer.PendingCount(), 0u);
}

// With 0.3 s frames a 1 s wait sees 0.3, 0.6, 0.9 and 1.2, so it ends at update 4, past its time.
// A wait of 0 s still needs one Update, because WaitFor itself does not ask the condition.
INSTANTIATE_TEST_SUITE_P(FixedFrames, WaitForTest,
                         ::testing::Values(WaitForCase{1.0f, 0.1f, 10}, WaitForCase{0.5f, 1.0f / 60, 30},
                                           WaitForCase{3.0f, 1.0f / 30, 90}, WaitForCase{1.0f, 0.3f, 4},
                                           WaitForCase{0.7f, 0.7f, 1}, WaitForCase{0.0f, 0.1f, 1}));

TEST(PromiseTimerTest, WaitsOnlyAdvanceThroughUpdate) {
    PromiseTimer timer;
    auto p = timer.WaitFor(1.0f);
    timer.Update(0.5f);
    // The owner is inactive for a while: no updates, no progress. Zero-time updates do not count either.
    timer.Update(0);
    timer.Update(0);
    EXPECT_TRUE(p.IsPending());
    // Brings the sum to 0.9 s, which is short of 1 s by far more than the timer's slack.
    timer.Update(0.4f);
    EXPECT_TRUE(p.IsPending());
    timer.Update(0.1f);
    EXPECT_TRUE(p.IsResolved());
}

TEST(PromiseTimerTest, ConditionsSeeElapsedTimeUpdatesAndDelta) {
    PromiseTimer timer;
    timer.Update(5.0f);  // time before the wait began does not count
    std::vector<int> updates;
    std::vector<float> elapsed;
    std::vector<float> deltas;
    auto p = timer.WaitUntil([&](const TimeData& t) {
        updates.push_back(t.elapsedUpdates);
        elapsed.push_back(t.elapsedTime);
        deltas.push_back(t.deltaTime);
        return t.elapsedUpdates == 3;
    });
    EXPECT_TRUE(updates.empty());  // first asked at the next update
    timer.Update(0.25f);
    timer.Update(0.5f);
    timer.Update(0.25f);
    // The wait was removed at its third update, so this one must not call the condition again; a
    // fourth call would add a 4 to the list.
    timer.Update(0.25f);
    EXPECT_TRUE(p.IsResolved());
    EXPECT_THAT(updates, ElementsAre(1, 2, 3));
    EXPECT_THAT(elapsed, ElementsAre(0.25f, 0.75f, 1.0f));
    EXPECT_THAT(deltas, ElementsAre(0.25f, 0.5f, 0.25f));
}

TEST(PromiseTimerTest, WaitWhileResolvesWhenTheConditionStopsHolding) {
    PromiseTimer timer;
    bool busy = true;
    auto p = timer.WaitWhile([&](const TimeData&) { return busy; });
    timer.Update(0.1f);
    timer.Update(0.1f);
    EXPECT_TRUE(p.IsPending());
    // The condition reads the captured flag afresh at each Update, so the change takes effect at
    // the next one.
    busy = false;
    timer.Update(0.1f);
    EXPECT_TRUE(p.IsResolved());
}

TEST(PromiseTimerTest, CancelRejectsWithCancellationAndTheWaitNeverResolves) {
    PromiseTimer timer;
    auto cancelled = timer.WaitFor(0.1f);
    auto other = timer.WaitFor(0.1f);
    std::exception_ptr caught;
    int resolvedRuns = 0;
    // Cancel rejects the promise before it returns, so this handler has filled `caught` by the
    // checks that follow it.
    cancelled.Then([&] { ++resolvedRuns; }, [&](const std::exception_ptr& e) { caught = e; });

    EXPECT_TRUE(timer.Cancel(cancelled));
    EXPECT_TRUE(IsException<PromiseCancelledException>(caught));
    EXPECT_TRUE(IsException<OperationCanceledException>(caught));
    EXPECT_FALSE(timer.Cancel(cancelled));  // already gone
    // A new promise belongs to no wait of this timer, so the search finds nothing and no promise
    // is rejected.
    EXPECT_FALSE(timer.Cancel(Promise<>()));
    timer.Update(1.0f);
    EXPECT_EQ(resolvedRuns, 0);
    EXPECT_TRUE(cancelled.IsRejected());
    EXPECT_TRUE(other.IsResolved());
    EXPECT_FALSE(timer.Cancel(other));
}

TEST(PromiseTimerTest, AThrowingConditionRejectsItsWaitOnly) {
    PromiseTimer timer;
    // Begun before the good wait and so visited first: the good one resolves only if the loop goes
    // on after a throw.
    auto bad = timer.WaitUntil([](const TimeData&) -> bool { throw std::runtime_error("bad condition"); });
    auto good = timer.WaitFor(0.1f);
    timer.Update(0.1f);
    ASSERT_TRUE(bad.IsRejected());
    EXPECT_EQ(DescribeException(bad.error()).find("bad condition") != std::string::npos, true);
    EXPECT_TRUE(good.IsResolved());
}

TEST(PromiseTimerTest, HandlersMayStartAndCancelWaitsDuringUpdate) {
    PromiseTimer timer;
    Promise<> later;
    Promise<> chained;
    auto first = timer.WaitFor(0.1f);
    // The update walks a snapshot that still holds this wait after the cancel; its done flag is
    // what makes the loop skip it.
    later = timer.WaitFor(0.1f);  // cancelled by the first one's handler in the same update
    first.Then([&] {
        timer.Cancel(later);
        chained = timer.WaitFor(0.0f);
    });
    timer.Update(0.1f);
    EXPECT_TRUE(first.IsResolved());
    EXPECT_TRUE(later.IsRejected());
    EXPECT_TRUE(chained.IsPending());  // begun during this update: first asked at the next
    timer.Update(0.1f);
    EXPECT_TRUE(chained.IsResolved());
    EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(PromiseTimerTest, AHandlerMayDestroyTheTimerDuringItsUpdate) {
    // Held by pointer so that the handler can delete the timer while Update is on the stack.
    // Update then has to return without touching its members, which it learns from its own copy of
    // the shared alive flag.
    auto timer = std::make_unique<PromiseTimer>();
    auto first = timer->WaitFor(0.1f);
    auto second = timer->WaitFor(0.1f);
    first.Then([&] { timer.reset(); });  // the owner closes in answer to its own wait
    timer->Update(0.1f);
    EXPECT_EQ(timer, nullptr);
    EXPECT_TRUE(first.IsResolved());
    EXPECT_TRUE(second.IsPending());  // its timer is gone: it never settles
}

}  // namespace
}  // namespace Tovu::Engine
