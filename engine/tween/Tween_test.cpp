/*
 * Checks tween behaviour by stepping a manager by hand, without an engine loop or a real clock. A
 * test builds tweens over plain variables through getter and setter lambdas, advances frames with
 * chosen deltas, then compares the variable, the recorded callbacks or the captured log. Deltas
 * such as 0.25 and 0.5 are exact in binary, so delays and durations built from them end on a
 * predictable frame. The tests go from values, loops and eases through kills and other controls to
 * failing callbacks, dead objects and time scales.
 */
#include "engine/tween/Tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/base/Object.h"
#include "engine/device/Console.h"
#include "engine/tween/TweenManager.h"

namespace Tovu::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test a fresh manager, a log recorder and one float to animate. GoogleTest builds a
// new fixture object per test, so tweens and events do not carry over.
class TweenTest : public ::testing::Test {
protected:
    // One frame: scaled tweens get dt * timeScale, unscaled ones dt.
    void Frame(float dt = 0.25f, float timeScale = 1) { m.Update(dt * timeScale, dt); }
    void Frames(int n, float dt = 0.25f, float timeScale = 1) {
        for (int i = 0; i < n; ++i) {
            Frame(dt, timeScale);
        }
    }
    // The getter reads the field when the tween starts, so a test can set value after creating the
    // tween and still change where it begins.
    Tween FloatTo(float end, float duration) {
        return m.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    std::vector<std::string> Exceptions() const { return sink.Texts(LogType::Exception); }

    // Declared first and therefore destroyed last, when value and events are already gone. This
    // relies on the manager dropping its tweens without running callbacks.
    TweenManager m;
    RecordingConsoleSink sink;
    float value = 0;
    std::vector<std::string> events;
};

// The final step writes the end value first, then runs OnComplete, then OnKill, all within the
// fourth frame; auto-kill is on by default.
TEST_F(TweenTest, LinearTweenStepsPerFrameAndCompletesThenDies) {
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear);
    t.OnComplete([&] { events.push_back("complete"); }).OnKill([&] { events.push_back("kill"); });
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Frame();
        seen.push_back(value);
    }
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.5f, 0.75f, 1.f));
    EXPECT_THAT(events, ElementsAre("complete", "kill"));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(m.ActiveCount(), 0);
}

// Halfway through, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenCreated) {
    FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 2;
    Frame();  // in the delay
    EXPECT_FLOAT_EQ(value, 2);
    value = 6;
    Frame();  // delay over exactly: starts at 6
    EXPECT_FLOAT_EQ(value, 6);
    // A quarter of the way from 6 to 10 is 7; a start captured at creation (0) or during the delay
    // (2) would give 2.5 or 4.
    Frame();
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, DelayLeftoverGoesIntoTheTweenAndOnStartFollowsTheDelay) {
    // The delay is no multiple of the frame, so the second frame has to be split: 0.05 finishes
    // the delay and the other 0.2 is played. Dropping the remainder would leave value at 0.
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetDelay(0.3f);
    t.OnStart([&] { events.push_back("start"); });
    Frame();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FLOAT_EQ(value, 0);
    Frame();  // 0.5 elapsed: 0.2 of play
    EXPECT_THAT(events, ElementsAre("start"));
    EXPECT_NEAR(value, 0.2f, 1e-5f);
}

// One row of the loop table; name becomes the suffix of the generated test, so it must be unique
// and made of letters, digits or underscores.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> expected;  // value after each 0.5 s frame of a 1 s linear tween from 0 to 1
};

// Combines the fixture with a parameter, so every row runs on its own manager.
class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValuesPerFrame) {
    const auto& c = GetParam();
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        Frame(0.5f);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, c.expected);
    // For finite loops the expected list covers the whole run, so the tween must have died on its
    // last entry. Endless rows have loops of -1 and skip this.
    if (c.loops > 0) {
        EXPECT_FALSE(t.IsActive());
    }
}

// A frame that lands on a loop boundary already belongs to the next loop, which is why Restart
// shows 0 after one second but ends on 1 when no loop is left. Yoyo with three loops runs forward,
// back, forward and so ends on 1. Incremental adds the full change per loop, ending at 3.
INSTANTIATE_TEST_SUITE_P(
    Types, TweenLoops,
    ::testing::Values(LoopCase{"Restart", 2, LoopType::Restart, {0.5f, 0.f, 0.5f, 1.f}},
                      LoopCase{"Yoyo", 3, LoopType::Yoyo, {0.5f, 1.f, 0.5f, 0.f, 0.5f, 1.f}},
                      LoopCase{"Incremental", 3, LoopType::Incremental, {0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f}},
                      LoopCase{"EndlessRestart", -1, LoopType::Restart, {0.5f, 0.f, 0.5f, 0.f, 0.5f}},
                      LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, {0.5f, 1.f, 0.5f, 0.f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EndlessIncrementalGoesOnForManyFrames) {
    // The reel strip: 0 -> 1 relative in 0.08 s, repeating in increments.
    Tween t = FloatTo(1, 0.08f).SetEase(Ease::Linear).SetRelative().SetLoops(-1, LoopType::Incremental);
    // The step is exact in binary but does not divide 0.08, so loop boundaries fall inside frames
    // and each remainder must carry over.
    const float dt = 1.f / 64;
    for (int frame = 1; frame <= 2000; ++frame) {
        Frame(dt);
        if (frame % 250 == 0) {
            // The expected value is elapsed time over loop length: frame 2000 is 31.25 s, or
            // 390.625 loops. The tight tolerance catches drift that would build up if remainders
            // were lost.
            ASSERT_NEAR(value, frame * dt / 0.08f, 2e-3f) << "frame " << frame;
        }
    }
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_GT(t.CompletedLoops(), 300);
}

TEST_F(TweenTest, YoyoWithEaseMirrorsTheWayBack) {
    FloatTo(1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // Time is now 1.5 s. Mirroring runs the curve backwards, giving 0.5^2 = 0.25; easing afresh
    // from 1 down to 0 would give 0.75.
    Frame(1.f);  // 0.5 s into the way back: same point of the curve
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, LargeDeltaCrossesLoopsAndCompletes) {
    int completes = 0;
    FloatTo(1, 0.1f).SetEase(Ease::Linear).SetLoops(5, LoopType::Incremental).OnComplete([&] {
        ++completes;
    });
    // One frame of 3 s covers the whole 0.5 s run. All five increments must be counted, the excess
    // ignored and OnComplete run once rather than once per loop.
    Frame(3.f);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RelativeEndsAtStartPlusOffset) {
    value = 3;
    // The end value is read as an offset from the start, so the run is 3 to 5 instead of 3 to 2.
    FloatTo(2, 1).SetRelative().SetEase(Ease::Linear);
    Frames(4);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, FromSwapsStartAndEnd) {
    value = 8;
    // With no argument, From makes the given 2 the start and the current 8 the end. The first
    // frame therefore jumps to 2 + 6 * 0.25 = 3.5.
    FloatTo(2, 1).From().SetEase(Ease::Linear);
    Frame();
    EXPECT_FLOAT_EQ(value, 3.5f);  // 2 -> 8
    Frames(3);
    EXPECT_FLOAT_EQ(value, 8);
}

TEST_F(TweenTest, ExplicitStartValue) {
    value = 400;
    // The given start replaces the current 400, so a quarter of 0 to 100 is 25.
    FloatTo(100, 1).From(0.f).SetEase(Ease::Linear);
    Frame();
    EXPECT_FLOAT_EQ(value, 25);
}

TEST_F(TweenTest, StartValueOfTheWrongTypeThrows) {
    Tween t = FloatTo(1, 1);
    // The literal is a double while the tween holds a float. The start value must have exactly the
    // tween's type; no conversion is made.
    EXPECT_THROW(t.From(1.0), InvalidOperationException);
}

TEST_F(TweenTest, SnappingRoundsEveryWrite) {
    std::vector<float> seen;
    m.To<float>([] { return 0.f; }, [&](float v) { seen.push_back(v); }, 3, 1)
        .SetEase(Ease::Linear)
        .SetSnapping();
    Frames(4, 0.2f);
    EXPECT_THAT(seen, ElementsAre(1.f, 1.f, 2.f, 2.f));  // 0.6, 1.2, 1.8, 2.4 rounded
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndAtTheFirstStep) {
    Tween t = FloatTo(7, 0).SetSnapping();
    bool completed = false;
    t.OnComplete([&] { completed = true; });
    // Even a frame of zero length is enough, as a tween without duration is at its end once it
    // starts.
    Frame(0);
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, WholeNumberTweenRoundsEachStep) {
    std::int64_t n = 0;
    m.To<std::int64_t>([&] { return n; }, [&](std::int64_t v) { n = v; }, std::int64_t{10}, 1)
        .SetEase(Ease::Linear);
    // Each step is computed from the start value, not from the last rounded one: 3.3 gives 3, then
    // 6.6 gives 7. Adding 3.3 to the rounded 3 would give 6 instead.
    Frame(0.33f);
    EXPECT_EQ(n, 3);
    Frame(0.33f);
    EXPECT_EQ(n, 7);  // 6.6
    Frames(2, 0.33f);
    EXPECT_EQ(n, 10);
}

TEST_F(TweenTest, VectorRectAndAlphaTweens) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Rect r{0, 0, 1, 1};
    Color c{0.2f, 0.4f, 0.6f, 1};
    m.To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{10, -10}, 1).SetEase(Ease::Linear);
    m.To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 3, 3}, 1).SetEase(Ease::Linear);
    m.To<Rect>([&] { return r; }, [&](Rect v) { r = v; }, Rect{0, 2, 1, 1}, 1).SetEase(Ease::Linear);
    m.ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0, 1).SetEase(Ease::Linear);
    // Half of the one-second duration, so each value is midway. The colour keeps its red, green
    // and blue, and its alpha goes from 1 to 0.5.
    Frames(2);
    EXPECT_EQ(v2, (Vec2{5, -5}));
    EXPECT_EQ(v3, (Vec3{2, 2, 2}));
    EXPECT_EQ(r, (Rect{0, 1, 1, 1}));
    EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(TweenTest, CurveAsEaseIsStretchedOverTheTween) {
    // The curve's own time runs 0..2; over a 1 s tween its midpoint is at 0.5 s.
    FloatTo(10, 1).SetEase(AnimationCurve::Linear(0, 0, 2, 1));
    Frames(2);
    EXPECT_FLOAT_EQ(value, 5);
    // A curve that overshoots above 1 is followed.
    float other = 0;
    m.To<float>([&] { return other; }, [&](float v) { other = v; }, 10, 1)
        .SetEase(AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1.5f), Keyframe(1, 1)}));
    // The middle key is 1.5, so the value reaches 10 * 1.5 = 15, past the end value; the curve's
    // output is not clamped to 1.
    Frames(2);
    EXPECT_FLOAT_EQ(other, 15);
}

TEST_F(TweenTest, ScaledTweensFollowTimeScaleUnscaledOnesDoNot) {
    float scaled = 0;
    float unscaled = 0;
    m.To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    m.To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // The scaled pass gets 0.5 s and the unscaled pass 0.25 s from the same frame.
    Frame(0.25f, 2.f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
}

TEST_F(TweenTest, DelayedCallsUnderTimeScaleVersusIgnoringIt) {
    int scaledFrame = 0;
    int realFrame = 0;
    int frame = 0;
    m.DelayedCall(
        1.f, [&] { scaledFrame = frame; }, /*ignoreTimeScale=*/false);
    m.DelayedCall(1.f, [&] { realFrame = frame; });  // ignores the time scale by default
    // The loop counts with the outer variable so that the callbacks, which capture it by
    // reference, record the frame in which they fire.
    for (frame = 1; frame <= 10; ++frame) {
        Frame(0.125f, 1.4f);
    }
    EXPECT_EQ(scaledFrame, 6);  // 6 * 0.175 = 1.05
    EXPECT_EQ(realFrame, 8);    // 8 * 0.125 = 1
}

TEST_F(TweenTest, DelayedCallCanBeKilledByIdBeforeItFires) {
    bool fired = false;
    m.DelayedCall(0.5f, [&] { fired = true; }).SetId("show");
    Frame();
    EXPECT_TRUE(m.IsTweening("show"));
    EXPECT_EQ(m.Kill("show"), 1);
    // Four more frames pass well beyond the half second, so a call that had survived the kill
    // would have fired.
    Frames(4);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(m.IsTweening("show"));
}

// The setters count steps instead of storing values. After one shared frame, a killed tween must
// stay at 1 while the survivor reaches 2. The second tween carries two target keys, and either
// should find it.
TEST_F(TweenTest, KillByIdAndByTargetWithAliases) {
    int a = 0;
    int b = 0;
    int c = 0;
    const int ownerTag = 0;
    m.To<float>([] { return 0.f; }, [&](float) { ++a; }, 1, 1).SetId("x");
    m.To<float>([] { return 0.f; }, [&](float) { ++b; }, 1, 1).SetTarget(&b, &ownerTag);
    m.To<float>([] { return 0.f; }, [&](float) { ++c; }, 1, 1).SetId(&c);
    Frame();
    EXPECT_EQ(m.Kill("x"), 1);
    EXPECT_EQ(m.Kill(&ownerTag), 1);  // found under its alias
    EXPECT_EQ(m.Kill("nothing"), 0);
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(m.ActiveCount(), 1);
}

TEST_F(TweenTest, KillCompleteRunsOnCompleteThenOnKill) {
    Tween t = FloatTo(5, 1).SetId("k");
    // The text includes value to prove that the end value is written before OnComplete runs, not
    // after.
    t.OnComplete([&] { events.push_back("complete " + std::to_string(value)); }).OnKill([&] {
        events.push_back("kill");
    });
    Frame();
    m.Kill("k", true);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_THAT(events, ElementsAre("complete 5.000000", "kill"));
}

TEST_F(TweenTest, KillWithoutCompleteRunsOnlyOnKill) {
    Tween t = FloatTo(5, 1);
    t.OnComplete([&] { events.push_back("complete"); }).OnKill([&] { events.push_back("kill"); });
    Frame();
    float mid = value;
    t.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(value, mid);
    EXPECT_THAT(events, ElementsAre("kill"));
}

TEST_F(TweenTest, KillFromInsideItsOwnOnUpdate) {
    int updates = 0;
    bool completed = false;
    Tween t = FloatTo(1, 1).SetId("self");
    t.OnUpdate([&] {
         ++updates;
         // The manager is still inside this tween's step when the kill arrives. It must finish
         // that step without a further update, without OnComplete and without an error.
         if (value > 0.6f) {
             m.Kill("self");
         }
     }).OnComplete([&] { completed = true; });
    Frames(8);
    EXPECT_EQ(updates, 2);  // OutQuad: 0.4375, then 0.75
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(Exceptions(), IsEmpty());
}

TEST_F(TweenTest, KillAndCompleteFromInsideOnComplete) {
    Tween t = FloatTo(1, 0.5f);
    int kills = 0;
    int completes = 0;
    t.OnComplete([&] {
         ++completes;
         // A completing kill issued while completion is already under way must not run OnComplete
         // recursively.
         t.Kill(true);  // already complete: just killed, OnComplete not again
     }).OnKill([&] { ++kills; });
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, CallbackKillingAnotherTweenStopsItThisFrame) {
    float other = 0;
    Tween victim = m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetId("victim");
    // Created after the victim, so it runs after it in the frame; kills it for the next frames.
    FloatTo(1, 1).OnUpdate([&] { m.Kill("victim"); });
    Frame();
    float frozen = other;
    // The victim had its step before the kill, so it moved once and then freezes at that value.
    EXPECT_GT(frozen, 0);
    EXPECT_FALSE(victim.IsActive());
    Frames(3);
    EXPECT_FLOAT_EQ(other, frozen);
}

// The reverse order of the previous case: the killer is stepped first, so the pass must notice
// that a tween it has not reached yet is dead and leave it at 0.
TEST_F(TweenTest, CallbackKillingALaterTweenPreventsItsStep) {
    float other = 0;
    FloatTo(1, 1).OnUpdate([&] { m.Kill("later"); });
    m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetId("later");
    Frame();
    EXPECT_FLOAT_EQ(other, 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
    Tween t = FloatTo(4, 1).SetDelay(10);
    bool completed = false;
    t.OnComplete([&] { completed = true; });
    Frame();
    // Only 0.25 of the 10 s delay has gone. Complete skips the rest, writes the end value and
    // auto-kills, all before it returns.
    t.Complete();
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteOfAnEndlessTweenEndsItsCurrentLoop) {
    FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetId("e");
    Frame(2.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // An endless tween has no final end, so completion stops at the end of the running loop: at
    // 2.5 s that is the third, which ends at 3.
    EXPECT_EQ(m.Complete("e"), 1);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_FALSE(m.IsTweening("e"));
}

TEST_F(TweenTest, CompleteOfADelayedCallFiresIt) {
    int fired = 0;
    m.DelayedCall(5, [&] { ++fired; }).SetId("d");
    m.Complete("d");
    // The first call fired the callback and killed the tween, so the second finds no match and the
    // count stays at 1.
    m.Complete("d");
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, RewindGoesBackToStartAndPausesRestartPlaysAgain) {
    value = 1;
    Tween t = FloatTo(3, 1).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.25f);
    int starts = 0;
    t.OnStart([&] { ++starts; });
    // Five frames are 1.25 s: the 0.25 delay plus the whole duration. Auto-kill is off so that the
    // finished tween can still be rewound.
    Frames(5);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // not auto-killed

    t.Rewind();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FALSE(t.IsPlaying());
    Frames(3);
    EXPECT_FLOAT_EQ(value, 1);

    t.Restart();  // with the delay again
    // The first frame is used up by the delay. The next plays 0.25 s, giving 1 + 2 * 0.25 = 1.5,
    // and starting again runs OnStart a second time.
    Frame();
    EXPECT_FLOAT_EQ(value, 1);
    Frame();
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(starts, 2);

    t.Restart(/*includeDelay=*/false);
    // With the delay skipped, one frame is enough to reach 1.5.
    Frame();
    EXPECT_FLOAT_EQ(value, 1.5f);
}

TEST_F(TweenTest, PlayDoesNotRestartACompletedTween) {
    Tween t = FloatTo(1, 0.25f).SetAutoKill(false);
    Frame();
    // A marker value that the tween would never write; if Play stepped the finished tween again,
    // the setter would overwrite it.
    value = 9;
    t.Play();
    Frame();
    EXPECT_FLOAT_EQ(value, 9);
}

TEST_F(TweenTest, PauseAndPlayByIdAndPausedCreation) {
    FloatTo(1, 1).SetEase(Ease::Linear).SetId("p").SetPaused();
    Frame();
    EXPECT_FLOAT_EQ(value, 0);
    // A paused tween still counts as tweening unless the caller also asks for it to be playing.
    EXPECT_TRUE(m.IsTweening("p"));
    EXPECT_FALSE(m.IsTweening("p", /*alsoCheckIfPlaying=*/true));
    m.Play("p");
    Frame();
    EXPECT_FLOAT_EQ(value, 0.25f);
    m.Pause("p");
    Frame();
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, PlayByTargetAndIdNeedsBoth) {
    int targetA = 0;
    int targetB = 0;
    Tween a = FloatTo(1, 1).SetId("In_X").SetTarget(&targetA).SetPaused();
    Tween b = FloatTo(1, 1).SetId("In_X").SetTarget(&targetB).SetPaused();
    // Both tweens share the id, so matching on the id alone would play two; the target narrows it
    // to one.
    EXPECT_EQ(m.Play(&targetA, "In_X"), 1);
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
}

TEST_F(TweenTest, TweensByIdInCreationOrder) {
    Tween first = FloatTo(1, 1).SetId("reel");
    FloatTo(1, 1).SetId("other");
    Tween second = FloatTo(1, 1).SetId("reel");
    auto found = m.TweensById("reel");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
}

TEST_F(TweenTest, HandlesAreGenerational) {
    Tween old = FloatTo(1, 0.25f);
    Frame();  // completes and dies
    ASSERT_FALSE(old.IsActive());
    float other = 0;
    // The dead tween's slot is taken again with a new generation, which is how the old handle can
    // be told from the new one.
    Tween fresh = m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1);  // reuses the slot
    EXPECT_FALSE(old == fresh);
    old.Kill();
    old.Pause();
    old.Complete();
    // Setters on a dead handle are ignored and still return something chainable. The checks below
    // confirm that the new tween keeps its defaults of no delay and one loop.
    old.SetDelay(5).SetLoops(3);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FLOAT_EQ(fresh.Delay(), 0);
    EXPECT_EQ(fresh.Loops(), 1);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, KilledDuringUpdateIsInertAtOnceAndReclaimedAfter) {
    Tween victim = FloatTo(1, 1);
    bool sawInert = false;
    FloatTo(1, 1).OnUpdate([&] {
        victim.Kill();
        // Read inside the callback, while the pass is still running, since a check after the frame
        // would not show that the handle went inert at once.
        sawInert = !victim.IsActive();
    });
    Frame();
    EXPECT_TRUE(sawInert);
    EXPECT_EQ(m.ActiveCount(), 1);
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsNextFrame) {
    float other = 0;
    FloatTo(1, 0.25f).OnComplete(
        [&] { m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear); });
    Frame();
    EXPECT_FLOAT_EQ(other, 0);
    // The new tween gets exactly one frame here. A value of 0.5 would mean it had also been
    // stepped in the frame that created it.
    Frame();
    EXPECT_FLOAT_EQ(other, 0.25f);
}

// Three tweens share the frame: one fails in OnComplete, one is healthy, and one fails as a
// delayed call. The order of the reports is fixed because delayed calls ignore the time scale by
// default and so run in the later, unscaled pass.
TEST_F(TweenTest, FailingCallbackIsReportedAndTheFrameGoesOn) {
    float other = 0;
    std::vector<std::string> where;
    auto key = Console::UnhandledException().Add(
        [&](const std::exception_ptr&, const std::string& w) { where.push_back(w); });
    bool killed = false;
    FloatTo(1, 0.25f).OnComplete([] { throw InvalidOperationException("boom"); }).OnKill([&] {
        killed = true;
    });
    m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 0.5f).SetEase(Ease::Linear);
    m.DelayedCall(0.25f, [] { throw std::runtime_error("late"); });
    Frame();
    // The handler captures a local by reference, so it is removed before the test ends.
    Console::UnhandledException().Remove(key);
    EXPECT_THAT(where, ElementsAre("Tween.OnComplete", "Tween.DelayedCall"));
    EXPECT_TRUE(killed);
    EXPECT_FLOAT_EQ(other, 0.5f);
    ASSERT_EQ(Exceptions().size(), 2u);
    EXPECT_NE(Exceptions()[0].find("boom"), std::string::npos);
}

TEST_F(TweenTest, SetterThrowingNullReferenceKillsQuietly) {
    bool killed = false;
    Tween t =
        m.To<float>([] { return 0.f; }, [](float) { throw NullReferenceError("gone"); }, 1, 1).OnKill([&] {
            killed = true;
        });
    Frame();
    EXPECT_FALSE(t.IsActive());
    // A quiet kill skips OnKill as well as the log, unlike the next test, where another exception
    // type is logged and OnKill runs.
    EXPECT_FALSE(killed);
    EXPECT_THAT(Exceptions(), IsEmpty());
}

TEST_F(TweenTest, SetterThrowingAnythingElseIsReportedAndKills) {
    bool killed = false;
    Tween t = m.To<float>([] { return 0.f; }, [](float) { throw std::logic_error("bad"); }, 1, 1).OnKill([&] {
        killed = true;
    });
    Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(killed);
    ASSERT_EQ(Exceptions().size(), 1u);
    EXPECT_NE(Exceptions()[0].find("Tween.Update"), std::string::npos);
}

// Derives from Object so that tests can destroy it while a tween still has it as target or id.
struct Thing : Object {
    float x = 0;
};

TEST_F(TweenTest, DeadTargetKillsQuietly) {
    auto thing = std::make_unique<Thing>();
    Thing* raw = thing.get();
    int callbacks = 0;
    Tween t = m.To<float>([raw] { return raw->x; }, [raw](float v) { raw->x = v; }, 1, 1)
                  .SetTarget(raw)
                  .OnUpdate([&] { ++callbacks; })
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    Frame();
    // The single call is OnUpdate from the frame in which the object was alive. After the object
    // dies the count must not move, so not even OnKill runs.
    EXPECT_EQ(callbacks, 1);
    thing.reset();
    Frames(8);  // would touch freed memory under ASan if it ran
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(sink.entries(), IsEmpty());
}

// An object used as an id guards the tween just as a target does. The callback writes through the
// raw pointer, so it must not run once the object is gone.
TEST_F(TweenTest, DeadObjectIdKillsADelayedCallQuietly) {
    auto animator = std::make_unique<Thing>();
    Thing* raw = animator.get();
    bool fired = false;
    m.DelayedCall(0.5f, [raw, &fired] {
         raw->x = 1;
         fired = true;
     }).SetId(raw);
    animator.reset();
    Frames(4);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(m.IsTweening(raw));
}

TEST_F(TweenTest, KillByObjectMatchesThroughBaseAndDerivedPointers) {
    struct Other {
        virtual ~Other() = default;
        int pad = 0;
    };
    // Thing is the second base, so its address normally differs from that of the whole object.
    // Matching must therefore not depend on comparing the raw addresses passed in.
    struct Derived : Other, Thing {};
    Derived d;
    FloatTo(1, 1).SetTarget(static_cast<Thing*>(&d));
    EXPECT_TRUE(m.IsTweening(&d));
    EXPECT_TRUE(m.IsTweening(static_cast<Object*>(&d)));
    EXPECT_EQ(m.Kill(&d), 1);
}

TEST_F(TweenTest, PerTweenTimeScale) {
    Tween t = FloatTo(1, 1).SetEase(Ease::Linear).SetTimeScale(0.5f).SetDelay(0.25f);
    // Each 0.25 frame counts as 0.125, so the 0.25 delay takes two frames and the third gives the
    // first movement.
    Frame();  // the delay is scaled too: 0.125 of it gone
    EXPECT_FLOAT_EQ(value, 0);
    Frame();
    EXPECT_FLOAT_EQ(value, 0);
    Frame();
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_FLOAT_EQ(t.timeScale(), 0.5f);
}

TEST_F(TweenTest, TweenedTimeScaleSlowsATween) {
    Tween spin = FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    m.TweenTimeScale(spin, 0, 1).SetEase(Ease::Linear);
    // Frame 1: the spin moves at scale 1 (the scale tween runs after it), then the scale drops to 0.75.
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        Frame();
        seen.push_back(value);
    }
    // The scale used in successive frames is 1, 0.75, 0.5, 0.25 and 0, so the steps are 0.25,
    // 0.1875, 0.125, 0.0625 and 0.
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.4375f, 0.5625f, 0.625f, 0.625f));
    EXPECT_FLOAT_EQ(spin.timeScale(), 0);
}

TEST_F(TweenTest, TimeScaleTweenDiesQuietlyWithItsTween) {
    Tween spin = FloatTo(1, 10);
    Tween scaler = m.TweenTimeScale(spin, 0, 1);
    Frame();
    spin.Kill();
    // The scaling tween learns of the death at its own next step, so one more frame is needed
    // before it is checked.
    Frame();
    EXPECT_FALSE(scaler.IsActive());
    EXPECT_THAT(Exceptions(), IsEmpty());
}

TEST_F(TweenTest, HandlesOfADestroyedManagerAreInertAndNoCallbacksRun) {
    // A separate manager is used because the handle has to outlive it, which the fixture's own
    // manager would not allow.
    auto mgr = std::make_unique<TweenManager>();
    bool killed = false;
    Tween t = mgr->To<float>([] { return 0.f; }, [](float) {}, 1, 1).OnKill([&] { killed = true; });
    mgr.reset();
    EXPECT_FALSE(t.IsActive());
    // Calling through a handle whose manager is gone must do nothing, and OnKill stays silent both
    // here and during destruction.
    t.Kill();
    EXPECT_FALSE(killed);
}

TEST_F(TweenTest, KillAllRunsOnKillForEach) {
    int kills = 0;
    for (int i = 0; i < 3; ++i) {
        FloatTo(1, 1).OnKill([&] { ++kills; });
    }
    EXPECT_EQ(m.KillAll(), 3);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(m.ActiveCount(), 0);
}

// Restarting from OnComplete has to cancel the auto-kill that would follow. Each run takes two
// frames, so completions fall on frames 2, 4 and 6. The third does not restart, the tween dies,
// and the two spare frames show that nothing more happens.
TEST_F(TweenTest, RestartByIdFromInsideItsOwnOnComplete) {
    int completes = 0;
    Tween t = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetId("again");
    t.OnComplete([&] {
        if (++completes < 3) {
            m.Restart("again");
        }
    });
    Frames(8);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace Tovu::Engine
