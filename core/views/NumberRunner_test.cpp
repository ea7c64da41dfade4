/*
 * Drives a NumberRunner through harness frames and compares the shown number with the ease
 * computed independently in Expected. The fixture puts a text and a runner on one object, and the
 * tests then cover formatting, full runs, jumps, replaced runs, destruction and the coroutine
 * form. Timing rests on thirty frames filling the default half second: a run is still pending
 * after 29 frames and is given two more to finish, which leaves room for float rounding in the
 * summed time.
 */
#include "core/views/NumberRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/device/Culture.h"
#include "engine/device/Guid.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {
namespace {

using Engine::EngineHarness;
using Engine::GameObject;
using Engine::Text;

constexpr float kDt = EngineHarness::kFrame;

class NumberRunnerTest : public ::testing::Test {
protected:
    NumberRunnerTest() {
        h.scene();
        GameObject* o = GameObject::CreateUI("Gold", nullptr);
        // The text must be added before the runner, which looks for it on waking and would
        // otherwise keep an empty uiText.
        text = o->AddComponent<Text>();
        runner = o->AddComponent<NumberRunner>();
    }

    // The value the default ease gives after `frames` frames of a run from `from` to `to` over 0.5 s.
    static std::int64_t Expected(std::int64_t from, std::int64_t to, int frames) {
        // Capped at 1 so that frames past the end give the end value. Halfway, at t = 0.5, OutQuad
        // gives 1 − 0.5² = 0.75, so a run from 0 to 1000 stands at 750.
        const float t = std::min(1.f, static_cast<float>(frames) * kDt / 0.5f);
        return from +
               std::llround(static_cast<double>(to - from) * Engine::EvaluateEase(Engine::Ease::OutQuad, t));
    }

    EngineHarness h;
    // Both pointers borrow components of the Gold object and dangle once a test destroys it.
    Text* text = nullptr;
    NumberRunner* runner = nullptr;
};

TEST_F(NumberRunnerTest, ShowsTheValueInDigitGroupsWrappedByItsFormat) {
    struct Case {
        const char* format;
        std::int64_t value;
        const char* expected;
    };
    // The last two rows do not parse, one for an index without an argument and one for an unclosed
    // brace, so the format itself is shown while Value() still returns 5.
    const std::vector<Case> cases = {
        {"", 1234567, "1,234,567"},
        {"", -1234, "-1,234"},
        {"", 0, "0"},
        {"Gold: {0}", 1234567, "Gold: 1,234,567"},
        {"{0} spins", 1250, "1,250 spins"},
        {"{1} broken", 5, "{1} broken"},
        {"{0", 5, "{0"},
    };
    for (const Case& c : cases) {
        runner->format = c.format;
        runner->Value(c.value);
        EXPECT_EQ(text->text(), c.expected) << "format '" << c.format << "'";
        EXPECT_EQ(runner->Value(), c.value);
    }
}

TEST_F(NumberRunnerTest, TakesItsTextAndANewRunIdWhenItWakes) {
    EXPECT_EQ(runner->uiText.Get(), text);
    EXPECT_TRUE(Engine::Guid::TryParse(runner->runningId).has_value()) << runner->runningId;
    auto* other = GameObject::CreateUI("Other", nullptr)->AddComponent<NumberRunner>();
    EXPECT_NE(other->runningId, runner->runningId);
    // This object has no text component, so waking finds nothing to bind.
    EXPECT_EQ(other->uiText.Get(), nullptr);
}

TEST_F(NumberRunnerTest, RunsToTheNewValueFrameByFrameAndResolvesAtItsEnd) {
    runner->Value(0);
    Engine::Promise<> done = runner->Animate(1000);
    std::int64_t previous = 0;
    for (int frame = 1; frame < 30; ++frame) {
        h.Tick(kDt);
        // The tolerance of 1 allows the tween and Expected to round a step differently.
        EXPECT_NEAR(static_cast<double>(runner->Value()), static_cast<double>(Expected(0, 1000, frame)), 1)
            << "frame " << frame;
        EXPECT_GE(runner->Value(), previous);
        // Even the last frame of the loop stays below the end: at t = 29/30 the ease has (1/30)²
        // of the way left, about 1.1 of 1000, so the number shown is 999.
        EXPECT_LT(runner->Value(), 1000) << "frame " << frame;
        EXPECT_TRUE(done.IsPending()) << "frame " << frame;
        previous = runner->Value();
    }
    h.RunFrames(2, kDt);
    EXPECT_TRUE(done.IsResolved());
    EXPECT_EQ(runner->Value(), 1000);
    EXPECT_EQ(text->text(), "1,000");
}

TEST_F(NumberRunnerTest, ALowerValueRunsDownOnlyWhenDecreaseIsAllowed) {
    struct Case {
        bool allowDecrease;
        bool atOnce;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        runner->allowDecrease = c.allowDecrease;
        runner->Value(1000);
        Engine::Promise<> done = runner->Animate(500);
        if (c.atOnce) {
            EXPECT_TRUE(done.IsResolved());
            EXPECT_EQ(runner->Value(), 500);
            EXPECT_EQ(text->text(), "500");
            // Extra frames would reveal a tween left running after the jump.
            h.RunFrames(3, kDt);
            EXPECT_EQ(runner->Value(), 500);
            continue;
        }
        EXPECT_TRUE(done.IsPending());
        // Starting a run does not move the number; the first step comes with the next tick.
        EXPECT_EQ(runner->Value(), 1000);
        for (int frame = 1; frame < 30; ++frame) {
            h.Tick(kDt);
            EXPECT_NEAR(static_cast<double>(runner->Value()), static_cast<double>(Expected(1000, 500, frame)),
                        1)
                << "frame " << frame;
            // At frame 29 about 0.56 of the 500 remains, which rounds to 501 and so is still above
            // the target.
            EXPECT_GT(runner->Value(), 500);
        }
        EXPECT_TRUE(done.IsPending());
        h.RunFrames(2, kDt);
        EXPECT_TRUE(done.IsResolved());
        EXPECT_EQ(text->text(), "500");
    }
}

TEST_F(NumberRunnerTest, ASecondRunKillsTheFirstWhosePromiseResolvesThen) {
    runner->Value(0);
    Engine::Promise<> first = runner->Animate(1000);
    h.RunFrames(10, kDt);
    // Ten of thirty frames give t = 1/3 and an ease of 1 − (2/3)² = 5/9, so the first run is
    // stopped near 556.
    const std::int64_t midway = runner->Value();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    Engine::Promise<> second = runner->Animate(2000);
    EXPECT_TRUE(first.IsResolved()) << "the first run is killed by the second";
    EXPECT_EQ(runner->Value(), midway) << "killed, not completed";
    EXPECT_TRUE(second.IsPending());
    h.Tick(kDt);
    EXPECT_NEAR(static_cast<double>(runner->Value()), static_cast<double>(Expected(midway, 2000, 1)), 1)
        << "the second run starts from the value shown";
    // With the tick above this makes 29 frames of the second run, which takes its full half second
    // from its own start.
    h.RunFrames(28, kDt);
    EXPECT_TRUE(second.IsPending());
    h.RunFrames(2, kDt);
    EXPECT_TRUE(second.IsResolved());
    EXPECT_EQ(text->text(), "2,000");
}

TEST_F(NumberRunnerTest, AFormatWrapsEveryStepOfARun) {
    runner->format = "x{0}";
    runner->Value(0);
    runner->Animate(5000).Done();
    h.Tick(kDt);
    // The expected text is built from the runner's current value, so this checks the wrapping and
    // not the ease.
    EXPECT_EQ(text->text(), "x" + Engine::Culture::Current().FormatN0(runner->Value()));
    h.RunFor(0.6, kDt);
    EXPECT_EQ(text->text(), "x5,000");
}

TEST_F(NumberRunnerTest, WithoutATextItStillRunsAndResolves) {
    auto* bare = GameObject::CreateUI("Bare", nullptr)->AddComponent<NumberRunner>();
    bare->Value(3);
    Engine::Promise<> done = bare->Animate(10);
    // Longer than the 0.5 s run, so it has ended whatever the rounding of frame times.
    h.RunFor(0.6, kDt);
    EXPECT_TRUE(done.IsResolved());
    EXPECT_EQ(bare->Value(), 10);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(NumberRunnerTest, ARunnerDestroyedMidRunResolvesItsPromise) {
    Engine::Promise<> done = runner->Animate(1000);
    h.RunFrames(5, kDt);
    // OnDestroy runs inside this call and kills the tween, whose kill callback resolves the
    // promise before the next line.
    Engine::DestroyImmediate(runner->gameObject());
    EXPECT_TRUE(done.IsResolved());
    // These frames outlast the run, so a tween that survived its runner would still step here and
    // could show up as a report.
    h.RunFrames(40, kDt);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(NumberRunnerTest, TheRoutineRunsTheSameTweenAndEndsWhenItCompletes) {
    runner->Value(100);
    bool ended = false;
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine keeps
    // its parameters in its own frame while captures stay in the lambda object. The flag is a
    // reference, so it must outlive the routine.
    auto routine = [](NumberRunner* r, bool& flag) -> Engine::Routine {
        co_await r->AnimateCoroutine(200);
        flag = true;
    };
    runner->StartRoutine(routine(runner, ended));
    for (int frame = 1; frame < 30; ++frame) {
        h.Tick(kDt);
        EXPECT_FALSE(ended) << "frame " << frame;
        // There is no strict upper bound here: at frame 29 the run is about 0.11 short of 200,
        // which already rounds to 200. The flag, not the number, tells that the routine is still
        // waiting.
        EXPECT_NEAR(static_cast<double>(runner->Value()), static_cast<double>(Expected(100, 200, frame)), 1);
    }
    EXPECT_TRUE(h.RunUntil([&] { return ended; }, 0.1, kDt));
    EXPECT_EQ(text->text(), "200");
}

}  // namespace
}  // namespace Tovu::UI
