/*
 * Tests the run logic of FeatureController through a small derived feature that writes down the
 * calls the base makes on it. The fixture puts that feature on an object in a harness scene and
 * shares one list of calls with it, so most checks compare the order of entries in that list.
 * Tests of Enter run no frames, which keeps OnUpdate out of the list; tests of the timer and of
 * OnUpdate advance the harness.
 */
#include "core/features/FeatureController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::Managers {
namespace {

using ::testing::ElementsAre;

// A feature that writes down what the base calls on it, and lets the test settle its run.
class RecordingFeature : public FeatureController<int, std::string> {
public:
    // Not owned. It has to be set before the first Enter or frame, because the overrides write
    // through it without a check.
    std::vector<std::string>* calls = nullptr;
    // While set, Load throws after it has written its entry, so the list still shows that it was
    // reached. The next flag does the same for Activate.
    bool throwInLoad = false;
    bool throwInActivate = false;
    int updates = 0;

    void Activate() override {
        calls->push_back("Activate " + std::to_string(data));
        if (throwInActivate) {
            throw std::runtime_error("activate failed");
        }
    }
    void Dispose() override { calls->push_back("Dispose"); }

    // Plays the part of a real feature that ends its run. It settles the promise of the latest
    // Enter, since lifeCyclePromise is replaced on each one.
    void Finish(const std::string& result) { lifeCyclePromise.Resolve(result); }
    // Makes the protected timer reachable. The wait advances only in frames in which the
    // component's Update runs.
    Engine::Promise<> Wait(float seconds) { return promiseTimer.WaitFor(seconds); }
    bool Waiting() const { return waitForActivation; }
    int Data() const { return data; }

protected:
    // The " waiting" suffix shows that Enter has stored both the input and the flag before it
    // calls Load.
    void Load() override {
        calls->push_back("Load " + std::to_string(data) + (waitForActivation ? " waiting" : ""));
        if (throwInLoad) {
            throw std::runtime_error("load failed");
        }
    }
    void OnUpdate() override {
        ++updates;
        calls->push_back("OnUpdate");
    }
};

class FeatureControllerTest : public ::testing::Test {
protected:
    FeatureControllerTest() {
        object = Engine::GameObject::Create("Feature", h.scene());
        feature = object->AddComponent<RecordingFeature>();
        // Set right after the component is added and before any frame runs, so OnUpdate never
        // meets the null pointer.
        feature->calls = &calls;
    }

    // The calls of Enter alone, without the frame's updates.
    std::vector<std::string> CallsBesidesUpdates() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c != "OnUpdate") {
                out.push_back(c);
            }
        }
        return out;
    }

    Engine::EngineHarness h;
    Engine::GameObject* object = nullptr;
    RecordingFeature* feature = nullptr;
    std::vector<std::string> calls;
};

struct EnterCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool waitForActivation;
    std::vector<std::string> expected;
};

class FeatureControllerEnterTest : public FeatureControllerTest,
                                   public ::testing::WithParamInterface<EnterCase> {};

TEST_P(FeatureControllerEnterTest, LoadsAndActivatesOnlyWhenNotWaiting) {
    const EnterCase& c = GetParam();
    auto run = feature->Enter(7, c.waitForActivation);
    // Everything happened inside Enter, before it returned.
    EXPECT_EQ(calls, c.expected);
    // Loading and activating do not settle a run; that is left to the derived feature.
    EXPECT_TRUE(run.IsPending());
    EXPECT_EQ(feature->Data(), 7);
    EXPECT_EQ(feature->Waiting(), c.waitForActivation);

    // The promise returned by Enter shares its state with the one the feature holds, so run sees
    // the result.
    feature->Finish("done");
    ASSERT_TRUE(run.IsResolved());
    EXPECT_EQ(run.value(), "done");
}

INSTANTIATE_TEST_SUITE_P(Entries, FeatureControllerEnterTest,
                         ::testing::Values(EnterCase{"AtOnce", false, {"Load 7", "Activate 7"}},
                                           EnterCase{"WaitingForTheCaller", true, {"Load 7 waiting"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeatureControllerTest, EnteringAgainCancelsTheEarlierRunBeforeTheNextLoad) {
    auto first = feature->Enter(1, true);
    // The handler runs inside the second Enter, when the earlier promise is rejected. Its two
    // entries must therefore come before "Load 2 waiting"; if the new Load ran first, this Dispose
    // would release what belongs to the second run.
    first.Catch([this](const std::exception_ptr& e) {
        calls.push_back("first settled: " + Engine::DescribeException(e));
        feature->Dispose();  // what a caller does once its run has settled
    });
    auto second = feature->Enter(2, true);

    // The earlier promise does not hang: it is rejected with a cancellation, and its caller released its
    // run before the new run loaded.
    ASSERT_TRUE(first.IsRejected());
    EXPECT_THROW(std::rethrow_exception(first.error()), Engine::OperationCanceledException);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "Load 1 waiting");
    EXPECT_NE(calls[1].find(FeatureController<int, std::string>::kReplacedMessage), std::string::npos);
    EXPECT_EQ(calls[2], "Dispose");
    EXPECT_EQ(calls[3], "Load 2 waiting");

    // The new run is its own.
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(second.IsPending());
    feature->Finish("second");
    ASSERT_TRUE(second.IsResolved());
    EXPECT_EQ(second.value(), "second");
}

TEST_F(FeatureControllerTest, EnteringAfterARunSettledLeavesThatRunAlone) {
    auto first = feature->Enter(1, false);
    feature->Finish("one");
    // The first promise is no longer pending, so Enter has nothing to cancel and its result stays
    // "one".
    auto second = feature->Enter(2, false);
    ASSERT_TRUE(first.IsResolved());
    EXPECT_EQ(first.value(), "one");
    EXPECT_TRUE(second.IsPending());
    EXPECT_THAT(calls, ElementsAre("Load 1", "Activate 1", "Load 2", "Activate 2"));
}

TEST_F(FeatureControllerTest, AFailingLoadOrActivateRejectsTheRunInsteadOfThrowing) {
    feature->throwInLoad = true;
    // Declared outside the macro because the assignment happens inside ASSERT_NO_THROW and the
    // promise is checked afterwards.
    Engine::Promise<std::string> run;
    ASSERT_NO_THROW(run = feature->Enter(1, false));
    ASSERT_TRUE(run.IsRejected());
    EXPECT_THROW(std::rethrow_exception(run.error()), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("Load 1"));  // no activation after a failed load

    // The first run was already settled by its failure, so this Enter starts a fresh run that gets
    // through Load and fails in Activate.
    feature->throwInLoad = false;
    feature->throwInActivate = true;
    ASSERT_NO_THROW(run = feature->Enter(2, false));
    EXPECT_TRUE(run.IsRejected());
}

TEST_F(FeatureControllerTest, TheTimerCountsOnlyGameTimeInWhichTheComponentRuns) {
    // Of the time below, 1 second counts, the next 2 do not, then 0.9 brings the wait to 1.9 and
    // the last 0.1 to 2. Had the paused seconds counted, it would have been over before the check
    // that follows them.
    auto wait = feature->Wait(2.f);
    h.RunFor(1.0, 0.1f);
    EXPECT_TRUE(wait.IsPending());

    // Disabled, then its object inactive: a second each that does not count.
    feature->set_enabled(false);
    h.RunFor(1.0, 0.1f);
    feature->set_enabled(true);
    object->SetActive(false);
    h.RunFor(1.0, 0.1f);
    object->SetActive(true);
    EXPECT_TRUE(wait.IsPending());

    h.RunFor(0.9, 0.1f);
    EXPECT_TRUE(wait.IsPending());
    h.RunFor(0.1, 0.1f);
    EXPECT_TRUE(wait.IsResolved());
}

TEST_F(FeatureControllerTest, TheTimerRunsOnScaledGameTime) {
    // At half speed 1.9 seconds of frames give 0.95 seconds of game time, and the last 0.1 brings
    // it to the full second. The scope object puts the scale back to 1 when the test ends.
    Testing::ScopedGlobal slow(&Engine::Time::set_timeScale, 0.5f, 1.f);
    auto wait = feature->Wait(1.f);
    h.RunFor(1.9, 0.1f);
    EXPECT_TRUE(wait.IsPending());
    h.RunFor(0.1, 0.1f);
    EXPECT_TRUE(wait.IsResolved());
}

TEST_F(FeatureControllerTest, OnUpdateRunsEveryFrameAfterTheTimerWithOrWithoutARun) {
    // Enter is never called in this test, so the updates cannot depend on a run.
    h.RunFrames(3);
    EXPECT_EQ(feature->updates, 3);

    // A wait of no time resolves in the timer's update, before that frame's OnUpdate.
    auto wait = feature->Wait(0.f);
    wait.Then([this] { calls.push_back("waited"); });
    h.Tick();
    ASSERT_GE(calls.size(), 2u);
    // The last two entries belong to the same frame, which shows that the timer's handlers run
    // before OnUpdate. A feature can therefore rely in OnUpdate on waits that ended in that frame.
    EXPECT_EQ(calls[calls.size() - 2], "waited");
    EXPECT_EQ(calls.back(), "OnUpdate");
    EXPECT_TRUE(CallsBesidesUpdates() == std::vector<std::string>{"waited"});
}

}  // namespace
}  // namespace Tovu::Managers
