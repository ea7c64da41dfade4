/*
 * Pins down how promises settle, pass their outcome on and report failures, using promises the
 * tests settle by hand. Handlers run inside the settling call, so most tests attach handlers that
 * write to a local log or counter, settle the source and check the result at once, with no
 * waiting. Tests of a single promise and its derived promises come first, then progress and the
 * All and Sequence combinators, and last chains of 10000 links that must not exhaust the stack.
 * The hook for unhandled rejections is shared by the whole process, so the fixture clears it
 * around each test.
 */
#include "engine/async/Promise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

std::string MessageOf(const std::exception_ptr& e) {
    return DescribeException(e);
}

class PromiseTest : public ::testing::Test {
protected:
    // A subscriber left in the hook would receive the rejections that one test expects to find on
    // the console instead.
    void SetUp() override { Promise<>::UnhandledRejection().Clear(); }
    void TearDown() override {
        // Handlers added to the hook capture locals of the test body by reference, so they must be
        // gone before another test can raise a rejection.
        Promise<>::UnhandledRejection().Clear();
        Console::Reset();
    }
};

TEST_F(PromiseTest, HandlersRunInAttachOrderInsideTheSettlingCall) {
    Promise<int> p;
    std::vector<std::string> log;
    p.Then([&](int v) { log.push_back("a" + std::to_string(v)); });
    p.Then([&](int v) { log.push_back("b" + std::to_string(v)); });
    p.Finally([&] { log.push_back("c"); });
    EXPECT_TRUE(log.empty());
    p.Resolve(7);
    // Logged by the caller once Resolve has returned; the three handler entries standing before it
    // show that they ran within the call and were not queued for later.
    log.push_back("after");
    EXPECT_THAT(log, ElementsAre("a7", "b7", "c", "after"));
    // Attached to a settled promise: runs before Then returns.
    p.Then([&](int v) { log.push_back("late" + std::to_string(v)); });
    EXPECT_EQ(log.back(), "late7");
}

TEST_F(PromiseTest, ThenTransformsAndFlattensReturnedPromises) {
    Promise<int> source;
    Promise<std::string> inner;
    // The handler's return type decides the derived promise: a value is wrapped, a returned
    // promise is followed rather than nested, and no return value gives Promise<>.
    auto mapped = source.Then([](int v) { return v * 2; });
    auto flat = source.Then([&](int) { return inner; });
    auto none = source.Then([](int) {});
    static_assert(std::is_same_v<decltype(mapped), Promise<int>>);
    static_assert(std::is_same_v<decltype(flat), Promise<std::string>>);
    static_assert(std::is_same_v<decltype(none), Promise<>>);

    source.Resolve(21);
    EXPECT_EQ(mapped.value(), 42);
    EXPECT_TRUE(none.IsResolved());
    EXPECT_TRUE(flat.IsPending());  // follows the inner promise
    inner.Resolve("done");
    EXPECT_EQ(flat.value(), "done");

    // The same flattening for a failure: the outer promise has already run its handler and waits
    // on the inner one, whose rejection it must take over.
    Promise<> innerRejected;
    auto flatRejected = Promise<>::Resolved().Then([&] { return innerRejected; });
    innerRejected.Reject(std::runtime_error("inner failed"));
    ASSERT_TRUE(flatRejected.IsRejected());
    EXPECT_EQ(MessageOf(flatRejected.error()), MessageOf(innerRejected.error()));
}

TEST_F(PromiseTest, RejectionPassesThroughThenToCatch) {
    Promise<int> p;
    bool thenRan = false;
    std::exception_ptr caught;
    // Returning int makes the middle promise a Promise<int>, while the Catch handler after it
    // returns nothing, so the end of the chain is a Promise<>.
    auto handled = p.Then([&](int) {
                        thenRan = true;
                        return 1;
                    }).Catch([&](const std::exception_ptr& e) { caught = e; });
    static_assert(std::is_same_v<decltype(handled), Promise<>>);
    p.Reject(ArgumentException("bad"));
    EXPECT_FALSE(thenRan);
    EXPECT_TRUE(IsException<ArgumentException>(caught));
    // A Catch handler that returns normally ends the failure, so what follows it sees a resolved
    // promise.
    EXPECT_TRUE(handled.IsResolved());
}

TEST_F(PromiseTest, TypedCatchRecoversWithAValueAndPassesValuesThrough) {
    // Handlers may leave out the parameter. This one returns an int, so the chain stays a
    // Promise<int> and the 5 stands in for the missing value.
    auto recovered = Promise<int>::Rejected(std::runtime_error("x")).Catch([] { return 5; });
    static_assert(std::is_same_v<decltype(recovered), Promise<int>>);
    EXPECT_EQ(recovered.value(), 5);
    // There is no failure to catch, so the handler is skipped and the 3 goes through unchanged.
    auto untouched = Promise<int>::Resolved(3).Catch([](const std::exception_ptr&) { return 5; });
    EXPECT_EQ(untouched.value(), 3);
    // A promise returned from Catch is flattened just as in Then, giving 9 and not a promise
    // inside a promise.
    auto viaPromise =
        Promise<int>::Rejected(std::runtime_error("x")).Catch([] { return Promise<int>::Resolved(9); });
    EXPECT_EQ(viaPromise.value(), 9);
}

TEST_F(PromiseTest, CatchThatThrowsRejectsTheDerivedPromise) {
    // The new failure replaces the first one, which is no longer visible to later links.
    auto p = Promise<>::Rejected(std::runtime_error("first")).Catch([] { throw TimeoutException("second"); });
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(IsException<TimeoutException>(p.error()));
}

TEST_F(PromiseTest, ThenWithRejectionHandlerHandlesEitherOutcome) {
    // Both handlers return std::string, so the derived promise has the same value type whichever
    // of them runs.
    auto onResolved = [](int v) { return std::to_string(v); };
    auto onRejected = [](const std::exception_ptr& e) { return "failed: " + DescribeException(e); };
    EXPECT_EQ(Promise<int>::Resolved(4).Then(onResolved, onRejected).value(), "4");
    auto rejected = Promise<int>::Rejected(std::runtime_error("boom")).Then(onResolved, onRejected);
    ASSERT_TRUE(rejected.IsResolved());
    EXPECT_THAT(rejected.value(), ::testing::HasSubstr("boom"));

    // Rethrowing from the rejection handler keeps the chain rejected, whereas returning would have
    // resolved it.
    auto rethrown = Promise<>::Rejected(std::runtime_error("boom"))
                        .Then([] {}, [](const std::exception_ptr& e) { std::rethrow_exception(e); });
    EXPECT_TRUE(rethrown.IsRejected());
}

TEST_F(PromiseTest, FinallyRunsEitherWayAndPassesTheOutcomeOn) {
    int runs = 0;
    // The handler is told neither the value nor the failure; the 8 here and the TimeoutException
    // below pass around it to the derived promise.
    auto resolved = Promise<int>::Resolved(8).Finally([&] { ++runs; });
    auto rejected = Promise<int>::Rejected(TimeoutException("late")).Finally([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(resolved.value(), 8);
    ASSERT_TRUE(rejected.IsRejected());
    EXPECT_TRUE(IsException<TimeoutException>(rejected.error()));

    // The exception to passing the outcome on: a handler that throws turns even a resolved source
    // into a rejection.
    auto failing = Promise<>::Resolved().Finally([] { throw IOException("disk"); });
    ASSERT_TRUE(failing.IsRejected());
    EXPECT_TRUE(IsException<IOException>(failing.error()));
}

// One way of attaching a throwing handler. `rejectSource` picks the outcome that makes this
// handler run: Catch needs a rejected source, while Then needs a resolved one.
struct ThrowCase {
    const char* name;
    std::function<Promise<>(Promise<>)> chain;
    bool rejectSource;
};

// WithParamInterface adds the parameter to the existing fixture, so the set-up and clean-up of
// PromiseTest still apply.
class HandlerThrowTest : public PromiseTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(HandlerThrowTest, AThrowingHandlerRejectsTheDerivedPromise) {
    Promise<> source;
    // Attached while the source is pending, so the throw happens inside the Resolve or Reject call
    // below and must not escape from it.
    Promise<> derived = GetParam().chain(source);
    if (GetParam().rejectSource) {
        source.Reject(std::runtime_error("source"));
    } else {
        source.Resolve();
    }
    ASSERT_TRUE(derived.IsRejected());
    // The source fails with a different type, so a FormatException can only have come from the
    // handler.
    EXPECT_TRUE(IsException<FormatException>(derived.error())) << DescribeException(derived.error());
}

// The last argument names each case after its `name` field, so names must be unique and hold only
// characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerThrowTest,
    ::testing::Values(
        ThrowCase{"Then", [](Promise<> p) { return p.Then([] { throw FormatException("h"); }); }, false},
        ThrowCase{"ThenReturningPromise",
                  [](Promise<> p) { return p.Then([]() -> Promise<> { throw FormatException("h"); }); },
                  false},
        ThrowCase{"ThenRejectionHandler",
                  [](Promise<> p) { return p.Then([] {}, [] { throw FormatException("h"); }); }, true},
        ThrowCase{"Catch", [](Promise<> p) { return p.Catch([] { throw FormatException("h"); }); }, true},
        ThrowCase{"Finally", [](Promise<> p) { return p.Finally([] { throw FormatException("h"); }); },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromiseTest, DoneSendsUnhandledRejectionsToTheProcessHook) {
    std::vector<std::string> reported;
    Promise<>::UnhandledRejection().Add(
        [&](const std::exception_ptr& e) { reported.push_back(MessageOf(e)); });

    // Done comes before the rejection here, so the report has to wait for Reject; the two chains
    // below end resolved and must stay silent.
    Promise<> p;
    p.Done();
    Promise<>::Resolved().Done();
    Promise<>::Resolved().Catch([] {}).Done();
    EXPECT_TRUE(reported.empty());
    p.Reject(std::runtime_error("lost"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], ::testing::HasSubstr("lost"));

    // A failure in the last handlers reaches the hook too; a handled rejection does not.
    Promise<int>::Resolved(1).Done([](int) { throw std::runtime_error("in handler"); });
    // The second handler takes care of the rejection, so the count below stays at 2: "lost" and
    // "in handler".
    Promise<>::Rejected(std::runtime_error("handled")).Done([] {}, [] {});
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_THAT(reported[1], ::testing::HasSubstr("in handler"));
    // Without Done, nobody hears of a rejection.
    Promise<>::Rejected(std::runtime_error("quiet"));
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(PromiseTest, WithoutHookSubscribersDoneReportsToTheConsole) {
    RecordingConsoleSink sink;
    std::vector<std::string> where;
    ScopedSubscription<const std::exception_ptr&, const std::string&> sub(
        Console::UnhandledException(),
        [&](const std::exception_ptr&, const std::string& w) { where.push_back(w); });
    // The fixture has emptied the hook, so the rejection falls back to the console event, with
    // "Promise" as its place.
    Promise<>::Rejected(std::runtime_error("nobody listens")).Done();
    EXPECT_THAT(where, ElementsAre("Promise"));
}

struct SettleTwiceCase {
    const char* name;
    bool firstResolves;
    bool secondResolves;
};

class SettleTwiceTest : public PromiseTest, public ::testing::WithParamInterface<SettleTwiceCase> {};

TEST_P(SettleTwiceTest, Throws) {
    Promise<int> p;
    // Picks the call at run time, so one test body covers all four orders of settling.
    auto settle = [&](bool resolve) {
        if (resolve) {
            p.Resolve(1);
        } else {
            p.Reject(std::runtime_error("x"));
        }
    };
    settle(GetParam().firstResolves);
    EXPECT_THROW(settle(GetParam().secondResolves), InvalidOperationException);
    // The refused second call must leave the first outcome alone: in RejectResolve the promise is
    // still rejected after Resolve(1) has thrown.
    EXPECT_EQ(p.IsResolved(), GetParam().firstResolves);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SettleTwiceTest,
                         ::testing::Values(SettleTwiceCase{"ResolveResolve", true, true},
                                           SettleTwiceCase{"ResolveReject", true, false},
                                           SettleTwiceCase{"RejectResolve", false, true},
                                           SettleTwiceCase{"RejectReject", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromiseTest, SettlingAgainFromItsOwnHandlerRejectsThatHandlersPromise) {
    Promise<> p;
    // The promise counts as settled before its handlers run, so this inner call throws. The
    // exception ends in the derived promise and does not come out of the outer Resolve.
    auto derived = p.Then([&] { p.Resolve(); });
    p.Resolve();
    ASSERT_TRUE(derived.IsRejected());
    EXPECT_TRUE(IsException<InvalidOperationException>(derived.error()));
}

TEST_F(PromiseTest, MisuseIsReported) {
    Promise<int> p;
    EXPECT_THROW((void)p.value(), InvalidOperationException);
    // A null exception pointer would be a rejection without a failure. It is refused before the
    // state changes, so the promise can still be settled afterwards.
    EXPECT_THROW(p.Reject(std::exception_ptr{}), ArgumentNullException);
    EXPECT_TRUE(p.IsPending());
}

TEST_F(PromiseTest, ResolvingAnotherPromiseInsideAHandlerRunsItsHandlersFirst) {
    Promise<> a;
    Promise<int> b;
    std::vector<std::string> log;
    b.Then([&](int v) { log.push_back("b" + std::to_string(v)); });
    a.Then([&] {
        // Runs the handlers of `b` to their end before it returns, so "b2" comes before this
        // handler's next entry and before the second handler of `a`.
        b.Resolve(2);
        log.push_back("a after resolving b");
    });
    a.Then([&] { log.push_back("a second"); });
    a.Resolve();
    EXPECT_THAT(log, ElementsAre("b2", "a after resolving b", "a second"));
}

TEST_F(PromiseTest, AttachingInsideAHandlerRunsAtOnceOnTheSettledPromise) {
    Promise<int> p;
    std::vector<std::string> log;
    p.Then([&](int) {
        log.push_back("first");
        // The promise is already settled while its handlers run, so this one is called on the
        // spot, ahead of "second", which was attached earlier but has not had its turn.
        p.Then([&](int v) { log.push_back("nested" + std::to_string(v)); });
        log.push_back("first end");
    });
    p.Then([&](int) { log.push_back("second"); });
    p.Resolve(3);
    EXPECT_THAT(log, ElementsAre("first", "nested3", "first end", "second"));
}

TEST_F(PromiseTest, AHandlerMayDropTheHandleThatIsBeingResolved) {
    auto holder = std::make_unique<Promise<int>>();
    int seen = 0;
    // Destroys the handle that Resolve was called on while that call is still running. The
    // remaining handler must still get the 5, so the call may not depend on the handle staying
    // alive.
    holder->Then([&] { holder.reset(); });
    holder->Then([&](int v) { seen = v; });
    holder->Resolve(5);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(seen, 5);
}

TEST_F(PromiseTest, ADerivedPromiseSettledByHandIsReportedAndOtherHandlersRunOn) {
    RecordingConsoleSink sink;
    std::vector<std::string> where;
    ScopedSubscription<const std::exception_ptr&, const std::string&> sub(
        Console::UnhandledException(),
        [&](const std::exception_ptr&, const std::string& w) { where.push_back(w); });
    Promise<> p;
    auto derived = p.Then([] {});
    // Settles the derived promise before its source does. When `p` resolves, passing the outcome
    // on fails because the promise is already settled; that failure goes to the console, and the
    // handlers attached later still run.
    derived.Resolve();
    bool laterRan = false;
    p.Then([&] { laterRan = true; });
    p.Resolve();
    EXPECT_TRUE(laterRan);
    // The place is "Promise handler" here, unlike the plain "Promise" that an unhandled rejection
    // reports after Done.
    EXPECT_THAT(where, ElementsAre("Promise handler"));
}

TEST_F(PromiseTest, HandlersAreReleasedOnceSettledAndPendingChainsFreeThemselves) {
    // Each handler that captures the pointer by value holds one more reference, so the use count
    // shows how many are still stored; 1 means that this local is the sole owner.
    auto sentinel = std::make_shared<int>(0);
    {
        Promise<> p;
        p.Then([sentinel] {}).Catch([sentinel] {}).Progress([sentinel](float) {});
        EXPECT_GT(sentinel.use_count(), 1);
        p.Resolve();
        EXPECT_EQ(sentinel.use_count(), 1);  // run and dropped, though p is still alive
    }
    {
        // A never-settled chain whose handlers hold its own promise is no cycle the code needs: dropping the
        // handles frees everything.
        Promise<> p;
        // Nothing settles this chain, so its handlers can be freed only by the handles going out
        // of scope at the end of the block.
        p.Then([sentinel] {}).Then([sentinel] {});
        EXPECT_GT(sentinel.use_count(), 1);
    }
    EXPECT_EQ(sentinel.use_count(), 1);
}

TEST_F(PromiseTest, ProgressReachesHandlersAndDerivedPromisesWhilePending) {
    Promise<int> p;
    std::vector<float> direct, derived, flattened;
    Promise<> inner;
    p.Progress([&](float v) { direct.push_back(v); });
    // Listens on a promise derived from `p`, which gets the reports of its source although its own
    // handler has not run.
    p.Then([](int) {}).Progress([&](float v) { derived.push_back(v); });
    // This promise has two sources in turn: the reports of `p` until that resolves, then those of
    // `inner`. That is why 0.9 turns up in its list alone.
    auto flat = p.Then([&](int) { return inner; });
    flat.Progress([&](float v) { flattened.push_back(v); });

    p.ReportProgress(0.25f);
    p.ReportProgress(0.5f);
    p.Resolve(1);
    p.ReportProgress(0.75f);  // settled: dropped
    inner.ReportProgress(0.9f);
    EXPECT_THAT(direct, ElementsAre(0.25f, 0.5f));
    EXPECT_THAT(derived, ElementsAre(0.25f, 0.5f));
    EXPECT_THAT(flattened, ElementsAre(0.25f, 0.5f, 0.9f));
}

TEST_F(PromiseTest, AThrowingProgressHandlerIsReportedAndOthersStillRun) {
    RecordingConsoleSink sink;
    Promise<> p;
    int heard = 0;
    // The first handler throws on the report; the second must hear it all the same, and the
    // promise must not be rejected by it.
    p.Progress([](float) { throw std::runtime_error("bad progress"); }).Progress([&](float) { ++heard; });
    p.ReportProgress(0.5f);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(p.IsPending());
    // The throw is logged once and goes no further, so ReportProgress returns normally to its
    // caller.
    EXPECT_EQ(sink.entries().size(), 1u);
}

// All: each child's report is followed by one report of the mean of all last values.
struct ChildEvent {
    int child;
    char action;  // 'p' progress, 'r' resolve, 'x' reject
    float value = 0;
};
// A script for the children, with the reports and the final state that the combined promise must
// show after it.
struct AllCase {
    const char* name;
    int children;
    std::vector<ChildEvent> events;
    std::vector<float> expectedReports;
    PromiseState expectedState;
};

class AllProgressTest : public PromiseTest, public ::testing::WithParamInterface<AllCase> {};

TEST_P(AllProgressTest, ReportsTheMeanOnEveryChildReport) {
    const AllCase& c = GetParam();
    std::vector<Promise<>> children(c.children);
    auto all = Promise<>::All(children);
    std::vector<float> reports;
    all.Progress([&](float v) { reports.push_back(v); });
    // Events reach the children after the listener is attached, so no report is missed.
    for (const auto& e : c.events) {
        if (e.action == 'p') {
            children[e.child].ReportProgress(e.value);
        } else if (e.action == 'r') {
            children[e.child].Resolve();
        } else {
            children[e.child].Reject(std::runtime_error("child failed"));
        }
    }
    // Pointwise also compares the lengths, so an extra or missing report fails too; FloatEq allows
    // for rounding in the means.
    EXPECT_THAT(reports, Pointwise(FloatEq(), c.expectedReports));
    EXPECT_EQ(all.state(), c.expectedState);
}

// In EachReportOnce the last values 0.5 and 0, then 0.5 and 0.5, then 1 and 0.5 give the means
// 0.25, 0.5 and 0.75. A child that resolves sends no report itself but counts as 1 in later means:
// (1 + 0.5) / 2 = 0.75. Values are not limited to 1, so one child reporting 100 gives (1 + 100 +
// 0) / 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllProgressTest,
    ::testing::Values(
        AllCase{"NoReports", 3, {{0, 'r'}, {1, 'r'}, {2, 'r'}}, {}, PromiseState::Resolved},
        AllCase{"EachReportOnce",
                2,
                {{0, 'p', 0.5f}, {1, 'p', 0.5f}, {0, 'p', 1.0f}, {0, 'r'}, {1, 'r'}},
                {0.25f, 0.5f, 0.75f},
                PromiseState::Resolved},
        AllCase{"AResolvedChildCountsAsOne",
                2,
                {{0, 'r'}, {1, 'p', 0.5f}, {1, 'r'}},
                {0.75f},
                PromiseState::Resolved},
        AllCase{"StartUpReportersAddUp",  // three services, one of which reports once as it completes
                3,
                {{0, 'r'}, {1, 'p', 100.0f}, {1, 'r'}, {2, 'r'}},
                {101.0f / 3},
                PromiseState::Resolved},
        AllCase{"FirstRejectionWinsAndLaterReportsAreDropped",
                2,
                {{0, 'p', 0.5f}, {1, 'x'}, {0, 'p', 0.8f}, {0, 'r'}},
                {0.25f},
                PromiseState::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromiseTest, AllOfValuesKeepsTheirOrderAndEmptyResolvesAtOnce) {
    Promise<int> a, b;
    auto all = Promise<int>::All({a, b});
    static_assert(std::is_same_v<decltype(all), Promise<std::vector<int>>>);
    // Settled in reverse order on purpose: the values must follow the order of the list, not that
    // of completion.
    b.Resolve(2);
    EXPECT_TRUE(all.IsPending());
    a.Resolve(1);
    EXPECT_THAT(all.value(), ElementsAre(1, 2));

    // With no children, no later event could settle the result, so it has to be resolved from the
    // start.
    EXPECT_TRUE(Promise<>::All({}).IsResolved());
    EXPECT_TRUE(Promise<int>::All({}).value().empty());
    // The first child stays pending for good; one rejection is enough to settle the whole without
    // waiting for the others.
    auto rejected = Promise<int>::All({Promise<int>(), Promise<int>::Rejected(std::runtime_error("r"))});
    EXPECT_TRUE(rejected.IsRejected());
}

// Sequence: i/n as step i starts, (i + v)/n for every report v of step i.
struct SequenceCase {
    const char* name;
    int steps;
    std::vector<ChildEvent> events;  // child = step index; steps start pending
    std::vector<float> expectedReports;
    PromiseState expectedState;
    // How many step functions were called, which tells a step that was not reached from one that
    // started and failed.
    int expectedStarted;
};

class SequenceProgressTest : public PromiseTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceProgressTest, ReportsStepSlices) {
    const SequenceCase& c = GetParam();
    std::vector<Promise<>> steps(c.steps);
    int started = 0;
    std::vector<std::function<Promise<>()>> fns;
    for (int i = 0; i < c.steps; ++i) {
        // The index is captured by value because the loop variable changes and is gone by the time
        // later steps are called; the rest outlives the sequence's use of it.
        fns.push_back([&, i] {
            ++started;
            // Returns a handle to the promise that the script settles further down, so the test
            // decides when each step ends.
            return steps[i];
        });
    }
    auto seq = Promise<>::Sequence(fns);
    std::vector<float> reports;
    seq.Progress([&](float v) { reports.push_back(v); });
    for (const auto& e : c.events) {
        if (e.action == 'p') {
            steps[e.child].ReportProgress(e.value);
        } else if (e.action == 'r') {
            steps[e.child].Resolve();
        } else {
            steps[e.child].Reject(std::runtime_error("step failed"));
        }
    }
    EXPECT_THAT(reports, Pointwise(FloatEq(), c.expectedReports));
    EXPECT_EQ(seq.state(), c.expectedState);
    EXPECT_EQ(started, c.expectedStarted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceProgressTest,
    ::testing::Values(
        // The report of step 0's start happens inside Sequence, before anyone can listen.
        SequenceCase{
            "StartsOnly", 3, {{0, 'r'}, {1, 'r'}, {2, 'r'}}, {1 / 3.0f, 2 / 3.0f}, PromiseState::Resolved, 3},
        SequenceCase{"StepReports",
                     2,
                     {{0, 'p', 0.5f}, {0, 'r'}, {1, 'p', 0.5f}, {1, 'p', 1.0f}, {1, 'r'}},
                     {0.25f, 0.5f, 0.75f, 1.0f},
                     PromiseState::Resolved,
                     2},
        SequenceCase{"FlightsReporting50",
                     2,
                     {{0, 'p', 50.0f}, {0, 'r'}, {1, 'p', 50.0f}, {1, 'r'}},
                     {25.0f, 0.5f, 25.5f},
                     PromiseState::Resolved,
                     2},
        SequenceCase{"RejectionStopsTheRest",
                     3,
                     {{0, 'r'}, {1, 'x'}, {2, 'r'}},
                     {1 / 3.0f},
                     PromiseState::Rejected,
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromiseTest, SequenceOfImmediateStepsAndFailingStepFunctions) {
    int ran = 0;
    // 10000 copies of a step that is already settled when it returns. Starting each step from
    // inside the one before would nest that many calls, so the sequence has to get through them
    // without growing the stack.
    std::vector<std::function<Promise<>()>> fns(10000, [&] {
        ++ran;
        return Promise<>::Resolved();
    });
    EXPECT_TRUE(Promise<>::Sequence(fns).IsResolved());
    EXPECT_EQ(ran, 10000);

    bool thirdRan = false;
    // The second function throws instead of returning a promise. That must count as a failed step:
    // the sequence is rejected with the same exception and the third function is not called.
    auto failed = Promise<>::Sequence({[] { return Promise<>::Resolved(); },
                                       []() -> Promise<> { throw KeyNotFoundException("no step"); },
                                       [&] {
                                           thirdRan = true;
                                           return Promise<>::Resolved();
                                       }});
    ASSERT_TRUE(failed.IsRejected());
    EXPECT_TRUE(IsException<KeyNotFoundException>(failed.error()));
    EXPECT_FALSE(thirdRan);
    EXPECT_TRUE(Promise<>::Sequence({}).IsResolved());
}

// Links in each deep chain. Code that settled or freed the links by calling itself once per link
// would nest 10000 levels deep.
constexpr int kDeep = 10000;

TEST_F(PromiseTest, DeepChainBuiltOnAPendingRootSettlesOnABoundedStack) {
    Promise<int> root;
    Promise<int> tail = root;
    for (int i = 0; i < kDeep; ++i) {
        // Overwriting `tail` drops the handle to the link before it, so the chain itself has to
        // keep the middle promises alive until the root settles.
        tail = tail.Then([](int v) { return v + 1; });
    }
    std::vector<float> progress;
    tail.Progress([&](float v) { progress.push_back(v); });
    // The report has to travel through all the links and arrive at the tail once, not once per
    // link.
    root.ReportProgress(0.5f);
    EXPECT_THAT(progress, ElementsAre(0.5f));
    root.Resolve(0);
    ASSERT_TRUE(tail.IsResolved());
    // The root gives 0 and each link adds 1, so a skipped or repeated handler would change the
    // sum.
    EXPECT_EQ(tail.value(), kDeep);
}

TEST_F(PromiseTest, DeepChainOfReturnedPromisesSettlesInOrder) {
    Promise<> root;
    Promise<> tail = root;
    std::vector<int> order;
    for (int i = 0; i < kDeep; ++i) {
        tail = tail.Then([&order, i] {
            order.push_back(i);
            // An already resolved promise sends each link through the flattening path, which the
            // chain of plain values above does not use.
            return Promise<>::Resolved();
        });
    }
    root.Resolve();
    ASSERT_TRUE(tail.IsResolved());
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kDeep));
    // ASSERT stops at the first wrong entry instead of printing up to 10000 failures.
    for (int i = 0; i < kDeep; ++i) {
        ASSERT_EQ(order[i], i);
    }
}

// Returns a promise of `n`, built by recursion: 0 gives 0 and each level adds 1 on the way back,
// so CountDown(2) yields 0 + 1 + 1. Each handler is attached to a settled promise and calls
// CountDown again, so running handlers at once without a limit would nest ever deeper. Needs `n`
// of 0 or more, since a negative count moves away from the end.
Promise<int> CountDown(int n) {
    if (n == 0) {
        return Promise<int>::Resolved(0);
    }
    return Promise<int>::Resolved(n).Then(
        [](int v) { return CountDown(v - 1).Then([](int r) { return r + 1; }); });
}

TEST_F(PromiseTest, DeepRecursionThroughAlreadyResolvedPromisesDoesNotOverflow) {
    auto p = CountDown(kDeep);
    // However the handlers are scheduled, the work must be finished by the time the outermost
    // CountDown has returned.
    ASSERT_TRUE(p.IsResolved());
    EXPECT_EQ(p.value(), kDeep);
}

TEST_F(PromiseTest, DroppingADeepPendingChainDoesNotOverflow) {
    auto sentinel = std::make_shared<int>(0);
    {
        Promise<> root;
        Promise<> tail = root;
        for (int i = 0; i < kDeep; ++i) {
            // Each link stores its own reference to the sentinel, so a count of 1 after the block
            // proves that all 10000 handlers were freed.
            tail = tail.Then([sentinel] {});
        }
    }
    EXPECT_EQ(sentinel.use_count(), 1);
}

// A rejection takes the other way through the chain: no handler on the path runs, yet the failure
// has to pass every link.
TEST_F(PromiseTest, DeepChainRejectionReachesTheEnd) {
    Promise<> root;
    Promise<> tail = root;
    int ran = 0;
    for (int i = 0; i < kDeep; ++i) {
        tail = tail.Then([&] { ++ran; });
    }
    std::exception_ptr caught;
    // Attached at the far end, so it is called only if the failure has crossed the whole chain.
    tail.Catch([&](const std::exception_ptr& e) { caught = e; });
    root.Reject(std::runtime_error("deep"));
    EXPECT_EQ(ran, 0);
    EXPECT_NE(caught, nullptr);
}

}  // namespace
}  // namespace Tovu::Engine
