/*
 * Runs tweens inside a live engine, with the harness ticking frames, to check what a bare manager
 * cannot show: the two tween phases with their clocks, tweens bound to transforms, routines that
 * wait on tweens, and teardown order. Tests make tweens through the static Tweens calls, advance a
 * known amount of time and compare values with hand-computed ones. The teardown tests build their
 * own harness because they need to end it inside the test.
 */
#include "engine/tween/EngineTweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenWaits.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Engine {
namespace {

using ::testing::IsEmpty;

class EngineTweensTest : public ::testing::Test {
protected:
    EngineHarness h;
};

TEST_F(EngineTweensTest, TheEngineDrivesItsManagerInBothTweenPhases) {
    float scaled = 0;
    float real = 0;
    Tweens::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // With scale 2, a 0.25 s tick gives the scaled tween 0.5 s and the unscaled one 0.25 s. Both
    // run linearly from 0 to 1 over 1 s, so each value equals its elapsed seconds.
    Time::set_timeScale(2);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.25f);
    EXPECT_EQ(&Tweens::Current(), &EngineTweens::Of(h.engine()));
}

TEST_F(EngineTweensTest, DelayedCallsUnderTheCollectTimeScale) {
    int frame = 0;
    int scaledAt = 0;
    int realAt = 0;
    Tweens::DelayedCall(
        1, [&] { scaledAt = frame; }, false);
    Tweens::DelayedCall(
        1, [&] { realAt = frame; }, true);
    Time::set_timeScale(1.4f);
    // The loop counter is the same variable the callbacks record. Frame 42 reaches only 42 * 1.4 /
    // 60 = 0.98 s of scaled time, so the scaled call has to wait for frame 43.
    for (frame = 1; frame <= 70; ++frame) {
        h.Tick();  // 1/60 s
    }
    EXPECT_EQ(scaledAt, 43);  // 43 * 1.4 / 60 = 1.0033
    EXPECT_EQ(realAt, 60);
}

TEST_F(EngineTweensTest, ATweenMadeInUpdateGetsThatFramesTime) {
    float v = 0;
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetEase(Ease::Linear);
    h.Tick(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(EngineTweensTest, DestroyedObjectKillsItsTransformTweensQuietly) {
    auto* go = GameObject::Create("Coin", h.scene());
    // Both callbacks share one flag, since a tween whose target is destroyed must end without
    // OnKill as well as without OnComplete.
    bool callback = false;
    Tween t = TransformTweens::LocalMove(go->transform(), Vec3{100, 0, 0}, 1)
                  .OnKill([&] { callback = true; })
                  .OnComplete([&] { callback = true; });
    h.Tick();
    Destroy(go);
    h.RunFrames(90);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(callback);
    EXPECT_THAT(h.log.entries(), IsEmpty());
}

TEST_F(EngineTweensTest, KillByGameObjectReachesTweensOfItsTransform) {
    auto* go = GameObject::Create("Button", h.scene(), GameObject::TransformKind::Rect);
    Tween a = TransformTweens::Scale(go->transform(), 2.f, 1);
    Tween b = TransformTweens::AnchorPosY(go->rectTransform(), 30, 1);
    EXPECT_TRUE(Tweens::IsTweening(go));
    // The tweens were made on the transform, yet the GameObject is accepted as the key; the result
    // counts the tweens killed.
    EXPECT_EQ(Tweens::Kill(go), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(EngineTweensTest, TransformHelpersMoveTheirProperty) {
    auto* go = GameObject::Create("Panel", h.scene(), GameObject::TransformKind::Rect);
    RectTransform* rt = go->rectTransform();
    rt->set_anchoredPosition({10, 10});
    TransformTweens::AnchorPos(rt, Vec2{20, 30}, 1).SetEase(Ease::Linear);
    TransformTweens::SizeDelta(rt, Vec2{300, 100}, 1).SetEase(Ease::Linear);
    // A duration of 0 puts this one at its end within the same tick, while the other three are
    // only half way.
    TransformTweens::AnchorMax(rt, Vec2{1, 1}, 0).SetSnapping();
    TransformTweens::ScaleX(go->transform(), 3, 1).SetEase(Ease::Linear);
    h.Tick(0.5f);
    // Half of 10 to 20 and of 10 to 30 gives (15, 20). The scale goes from 1 to 3 on x alone, so y
    // and z stay 1.
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{15, 20}));
    EXPECT_EQ(rt->sizeDelta(), (Vec2{200, 100}));
    EXPECT_EQ(rt->anchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(go->transform()->localScale(), (Vec3{2, 1, 1}));
}

TEST_F(EngineTweensTest, ShakeOfATransformEndsWhereItStarted) {
    auto* go = GameObject::Create("Screen", h.scene());
    go->transform()->set_localPosition({5, 7, 0});
    // A fixed seed repeats the same swings in every run, so the check at 1 s does not depend on
    // chance.
    EngineTweens::Of(h.engine()).SetShakeSeed(1);
    bool done = false;
    TransformTweens::ShakePosition(go->transform(), 2, Vec3{50, 50, 0}, 5, 10, true).OnComplete([&] {
        done = true;
    });
    h.RunFor(1);
    EXPECT_NE(go->transform()->localPosition(), (Vec3{5, 7, 0}));
    // The total of 2.1 s lies past the 2 s shake, so the position must be back exactly, not just
    // nearly.
    h.RunFor(1.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform()->localPosition(), (Vec3{5, 7, 0}));
}

TEST_F(EngineTweensTest, NullTransformIsRefused) {
    EXPECT_THROW(TransformTweens::LocalMove(nullptr, {}, 1), ArgumentNullException);
}

// Suspends a routine on a tween, until its completion or its kill, and then notes the frame. The
// test must set tween, useKillWait and frame before starting Run, which reads through the frame
// pointer on resuming; resumedAtFrame stays -1 while it waits.
class Waiter : public Behaviour {
public:
    Tween tween;
    bool useKillWait = false;
    int resumedAtFrame = -1;
    int* frame = nullptr;

    Routine Run() {
        if (useKillWait) {
            co_await WaitForKill(tween);
        } else {
            co_await tween;
        }
        resumedAtFrame = *frame;
    }
};

TEST_F(EngineTweensTest, RoutineWaitsForCompletion) {
    int frame = 0;
    auto* go = GameObject::Create("W", h.scene());
    auto* w = go->AddComponent<Waiter>();
    int completedAt = -1;
    float v = 0;
    w->tween = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.1f).OnComplete([&] {
        completedAt = frame;
    });
    w->frame = &frame;
    w->StartRoutine(w->Run());
    // Four ticks of 0.025 s fill the 0.1 s duration, hence completion in frame 4.
    for (frame = 1; frame <= 12; ++frame) {
        h.Tick(0.025f);
    }
    EXPECT_EQ(completedAt, 4);
    EXPECT_EQ(w->resumedAtFrame, 5);  // the routine step of the next frame
}

TEST_F(EngineTweensTest, RoutineWaitForKillOutlastsCompletionOfAKeptTween) {
    int frame = 0;
    auto* go = GameObject::Create("W", h.scene());
    auto* w = go->AddComponent<Waiter>();
    float v = 0;
    w->tween = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.05f).SetAutoKill(false);
    w->useKillWait = true;
    w->frame = &frame;
    w->StartRoutine(w->Run());
    // The tween completes after two ticks (0.05 s) but is kept, so a wait for its kill must still
    // be pending after five.
    for (frame = 1; frame <= 5; ++frame) {
        h.Tick(0.025f);
    }
    EXPECT_EQ(w->resumedAtFrame, -1);
    w->tween.Kill();
    // No initializer here: frame left the first loop as 6, which is the frame expected to resume
    // the routine.
    for (; frame <= 7; ++frame) {
        h.Tick(0.025f);
    }
    EXPECT_EQ(w->resumedAtFrame, 6);
}

// Starts a 10 s tween on its own field when enabled. The lambdas hold a raw pointer to that field,
// so OnDisable kills the tween by id before the component can go.
class Cleaner : public Behaviour {
protected:
    void OnEnable() override {
        float* v = &value;
        Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1, 10).SetId(this);
    }
    void OnDisable() override { Tweens::Kill(this); }
    float value = 0;
};

TEST(EngineTweensTeardown, ComponentsKillTheirTweensWhileTheEngineGoes) {
    auto h = std::make_unique<EngineHarness>();
    GameObject::Create("C", h->scene())->AddComponent<Cleaner>();
    h->Tick();
    // Cleaner keeps no handle, so the test gets one through the id. It outlives the engine and
    // must then report the tween as inactive.
    Tween kept = Tweens::TweensById(Tweens::Current().ActiveTweens().front().id()).front();
    EXPECT_TRUE(kept.IsActive());
    h.reset();  // OnDisable runs during teardown; the manager is still there
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Tweens::current(), nullptr);
}

TEST(EngineTweensTeardown, EachEngineHasItsOwnManager) {
    TweenManager* first = nullptr;
    {
        EngineHarness h;
        first = &Tweens::Current();
        Tweens::DelayedCall(1, [] {});
        EXPECT_EQ(first->ActiveCount(), 1);
    }
    // The first engine ended with a delayed call still pending; none of it may show up in the
    // manager of the next engine.
    EngineHarness h2;
    EXPECT_EQ(Tweens::Current().ActiveCount(), 0);
}

}  // namespace
}  // namespace Tovu::Engine
