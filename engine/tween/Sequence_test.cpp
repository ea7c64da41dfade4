/*
 * Drives sequences through a bare TweenManager, without an engine, and checks the time line by
 * hand-computed positions. The tests cover layout, large deltas, loops, yoyo, nesting, killing and
 * refused items. Tweens are linear, so a value gives away the exact local time its tween was
 * brought to, and the events list records the order of callbacks.
 */
#include "engine/tween/Sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SequenceTest : public ::testing::Test {
protected:
    // Passes the same delta as scaled and unscaled time, so the update mode makes no difference in
    // these tests.
    void Frame(float dt) { m.Update(dt, dt); }
    // The lambdas refer to v itself, so the variable must outlive the tween.
    Tween Linear(float& v, float end, float duration) {
        return m.To<float>([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }

    TweenManager m;
    RecordingConsoleSink sink;
    float x = 0;
    float y = 0;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnother) {
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1)).Append(Linear(y, 2, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0);
    // At 1.5 s the first tween has ended and the second is half way from 0 to 2.
    Frame(1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    Frame(1);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LargeDeltaFinishesEachStepBeforeTheNextStarts) {
    // Three moves of the same value: each must start from where the previous ended.
    Sequence s = m.CreateSequence();
    Tween a = Linear(x, 10, 1).OnComplete([&] { events.push_back("a done " + std::to_string(int(x))); });
    Tween b = Linear(x, 20, 1).OnStart([&] { events.push_back("b start " + std::to_string(int(x))); });
    Tween c = Linear(x, 40, 1).OnStart([&] { events.push_back("c start " + std::to_string(int(x))); });
    s.Append(a).Append(b).Append(c);
    // One step ends a and b and leaves c half way from 20 to 40. Had c read its start before b
    // ended, the result would differ from 30.
    Frame(2.5f);
    EXPECT_THAT(events, ElementsAre("a done 10", "b start 10", "c start 20"));
    EXPECT_FLOAT_EQ(x, 30);
}

TEST_F(SequenceTest, JoinInsertIntervalAndCallbacks) {
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1))
        .Join(Linear(y, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("after interval"); })
        .InsertCallback(0.25f, [&] { events.push_back("quarter"); });
    float z = 0;
    s.Insert(1.25f, Linear(z, 1, 1));
    // The appended second and the interval reach 1.5; z starts at 1.25 and lasts 1 s, which moves
    // the end to 2.25.
    EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.5f);  // joined: starts with x, twice as fast
    EXPECT_THAT(events, ElementsAre("quarter"));
    Frame(1.25f);  // 1.5: interval over, callback due; z 0.25 in
    EXPECT_THAT(events, ElementsAre("quarter", "after interval"));
    EXPECT_FLOAT_EQ(z, 0.25f);
    Frame(1);
    EXPECT_FLOAT_EQ(z, 1);
    EXPECT_THAT(events, ElementsAre("quarter", "after interval"));
}

TEST_F(SequenceTest, CallbackAtZeroFiresOnFirstStep) {
    Sequence s = m.CreateSequence();
    s.AppendCallback([&] { events.push_back("now"); }).AppendInterval(1);
    // A delta of zero is enough, because the time line stands before 0 until its first step.
    Frame(0);
    EXPECT_THAT(events, ElementsAre("now"));
}

TEST_F(SequenceTest, EndlessRestartLoopGoesBackToTheStartEveryLoop) {
    // A shine sweep: wait 1 s, move over 1 s, forever, each loop from the start position.
    x = 5;
    Sequence s = m.CreateSequence();
    // The delay is part of the nested tween's span, so a loop lasts 2 s. The last sample, at 5.25
    // s, is 1.25 s into the third loop: a quarter of the move from 5 to 15, or 7.5.
    s.Append(Linear(x, 15, 1).SetDelay(1)).SetLoops(-1);
    std::vector<float> seen;
    for (int i = 0; i < 7; ++i) {
        Frame(0.75f);
        seen.push_back(x);
    }
    // 0.75: waiting; 1.5: half way; 2.25 and 3.0: back at the start, waiting; 3.75: three quarters ...
    EXPECT_THAT(seen, ElementsAre(5, 10, 5, 5, 12.5f, 5, 7.5f));
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, LargeDeltaCrossesSeveralLoops) {
    int calls = 0;
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 0.5f)).AppendCallback([&] { ++calls; }).AppendInterval(0.5f).SetLoops(-1);
    // The callback sits at 0.5 s of each 1 s loop, so the eleventh loop, only 0.25 s in, has not
    // reached it. x is then half way through its 0.5 s move.
    Frame(10.25f);  // ten whole loops and a quarter of the eleventh
    EXPECT_EQ(calls, 10);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(SequenceTest, FiniteLoopsCompleteOnceWithFinalValues) {
    int completes = 0;
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1)).SetLoops(3).OnComplete([&] { ++completes; });
    // Far more than the 6 s of three loops: the surplus must not cause another loop or a second
    // OnComplete.
    Frame(100);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
}

TEST_F(SequenceTest, YoyoPlaysBackwards) {
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1)).SetLoops(2, LoopType::Yoyo);
    Frame(2.5f);  // back half a second: y at 0.5, x still 1
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(x, 1);
    Frame(1);  // y at its start, x half back
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(x, 0.5f);
    // This passes the 4 s of both loops. The second runs backwards, so the sequence finishes with
    // x at its start value.
    Frame(1);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedSequence) {
    Sequence inner = m.CreateSequence();
    inner.Append(Linear(x, 1, 1)).Append(Linear(y, 1, 1));
    Sequence outer = m.CreateSequence();
    outer.AppendInterval(1).Append(inner);
    // The inner sequence starts at 1, so it is 1.5 s in: x has finished and y is half way.
    Frame(2.5f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.5f);
    Frame(1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweens) {
    Tween a = Linear(x, 1, 1).OnKill([&] { events.push_back("a killed"); });
    Sequence s = m.CreateSequence();
    s.Append(a).SetId("seq").OnKill([&] { events.push_back("seq killed"); });
    Frame(0.5f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(a.IsNested());
    // Only the sequence is counted, though its nested tween dies with it; the events show the
    // sequence's OnKill running first.
    EXPECT_EQ(m.Kill("seq"), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_THAT(events, ElementsAre("seq killed", "a killed"));
}

TEST_F(SequenceTest, NestedTweensCannotBeControlledOrFoundOnTheirOwn) {
    Tween a = Linear(x, 1, 1).SetId("inner");
    Sequence s = m.CreateSequence();
    s.Append(a);
    EXPECT_FALSE(m.IsTweening("inner"));
    EXPECT_EQ(m.Kill("inner"), 0);
    // Calls through a nested tween's own handle have no effect, since the parent owns its clock
    // and its life.
    a.Kill();
    a.Pause();
    a.Complete();
    Frame(0.5f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(m.ActiveCount(), 1);
}

TEST_F(SequenceTest, StartedOrForeignTweensAreNotAppended) {
    Tween started = Linear(x, 1, 1);
    Frame(0.25f);
    Sequence s = m.CreateSequence();
    // The tween has already taken a step, so it stays on its own and one warning is logged.
    s.Append(started);
    EXPECT_FALSE(started.IsNested());
    EXPECT_EQ(sink.Texts(LogType::Warning).size(), 1u);
    s.Append(s);  // itself
    EXPECT_FLOAT_EQ(s.Duration(), 0);
}

TEST_F(SequenceTest, ItemsAfterTheStartAreIgnored) {
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1));
    Frame(0.25f);
    // The first step locks the sequence, so the duration stays at 1.
    s.Append(Linear(y, 1, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
}

TEST_F(SequenceTest, KillFromANestedCallbackStopsTheSequence) {
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1).OnComplete([&] { m.Kill("seq"); })).Append(Linear(y, 1, 1)).SetId("seq");
    // The first tween completes inside this step and its callback kills the sequence. Without the
    // stop, the remaining 0.5 s would already have moved y.
    Frame(1.5f);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteAndRewindOfASequence) {
    x = 2;
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 4, 1)).Append(Linear(x, 8, 1)).SetAutoKill(false);
    Frame(0.5f);
    s.Complete();
    EXPECT_FLOAT_EQ(x, 8);
    // The tweens go back in reverse order, 8 to 4 and then 4 to 2, so x ends at the value from
    // before the sequence.
    s.Rewind();
    EXPECT_FLOAT_EQ(x, 2);
    s.Play();
    // Replayed from 2, x reaches 4 after 1 s and is then half way to 8.
    Frame(1.5f);
    EXPECT_FLOAT_EQ(x, 6);
}

TEST_F(SequenceTest, DeadTargetOfANestedTweenKillsTheSequenceQuietly) {
    struct Thing : Object {};
    auto thing = std::make_unique<Thing>();
    bool killed = false;
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 1).SetTarget(thing.get())).OnKill([&] { killed = true; });
    Frame(0.25f);
    // The target dies between two frames. The next update must drop the whole sequence without
    // calling OnKill, unlike an explicit kill.
    thing.reset();
    Frame(0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(killed);
    EXPECT_THAT(sink.entries(), IsEmpty());
}

TEST_F(SequenceTest, HugeDeltaOnAnEndlessSequenceDoesNotReplayEveryLoop) {
    int calls = 0;
    Sequence s = m.CreateSequence();
    s.Append(Linear(x, 1, 0.01f)).AppendCallback([&] { ++calls; }).SetLoops(-1);
    // The jump exceeds the limit of loops played in one step, so most callbacks are skipped and
    // the count stays small.
    Frame(1e6f);  // a hundred million loops
    EXPECT_LE(calls, 1001);
    EXPECT_TRUE(s.IsPlaying());
    Frame(0.005f);
    // 0.01f is not exactly 0.01, and over this many loops the difference shifts the position
    // within a loop, hence the wide tolerance.
    EXPECT_NEAR(x, 0.5f, 0.3f);  // still looping from the start
}

}  // namespace
}  // namespace Tovu::Engine
