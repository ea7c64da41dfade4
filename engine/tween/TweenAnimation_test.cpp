/*
 * Runs authored tweens end to end: a component is filled in, CreateTween builds a tween from its
 * fields, and the harness clock moves it while the tests read a scale, a position or a captured
 * float. Control comes from three sides: the component itself, TweenComponents, which looks up
 * components by id, and Tweens, which looks up tweens by id or target. Most ticks are simple
 * fractions of a linear duration, so the expected values can be worked out by hand.
 */
#include "engine/tween/TweenAnimation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Destroy.h"
#include "engine/testing/EngineHarness.h"
#include "engine/tween/TweenComponents.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Engine {
namespace {

using ::testing::IsEmpty;

class TweenAnimationTest : public ::testing::Test {
protected:
    // A scale-in from 0 to 1 over 0.5 s, linear, that waits to be played.
    TweenAnimation* AddScaleIn(GameObject* go, const std::string& id, bool autoPlay = false) {
        // On an active object AddComponent wakes the component while its fields still hold
        // defaults, so CreateTween has to run once they are set.
        auto* a = go->AddComponent<TweenAnimation>();
        a->property = TweenProperty::LocalScale;
        a->useFrom = true;
        a->from = Vec3{0, 0, 0};
        a->to = Vec3{1, 1, 1};
        a->duration = 0.5f;
        a->ease = Ease::Linear;
        a->id = id;
        a->autoPlay = autoPlay;
        a->CreateTween();
        return a;
    }
    float ScaleOf(GameObject* go) { return go->transform()->localScale().x; }

    EngineHarness h;
};

TEST_F(TweenAnimationTest, WaitsUntilRestartedByIdThenPlaysFromItsStart) {
    auto* gold = GameObject::Create("Gold", h.scene());
    // 0.7 is neither the start (0) nor the end (1), so the check after ten frames would catch a
    // from value applied too early.
    gold->transform()->set_localScale({0.7f, 0.7f, 0.7f});
    AddScaleIn(gold, "In_Gold");
    h.RunFrames(10);
    EXPECT_FLOAT_EQ(ScaleOf(gold), 0.7f);

    EXPECT_EQ(TweenComponents::Restart("In_Gold"), 1);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(gold), 0.5f);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(gold), 1);
    // Kept after completing: it plays again from the start.
    EXPECT_EQ(TweenComponents::Restart("In_Gold"), 1);
    // 0.125 / 0.5 = 0.25; had the replay carried on from the end, the scale would still be 1.
    h.Tick(0.125f);
    EXPECT_FLOAT_EQ(ScaleOf(gold), 0.25f);
    EXPECT_EQ(TweenComponents::Restart("In_Nothing"), 0);
}

TEST_F(TweenAnimationTest, AutoPlayStartsByItself) {
    auto* go = GameObject::Create("Go", h.scene());
    AddScaleIn(go, "", /*autoPlay=*/true);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(go), 0.5f);
}

TEST_F(TweenAnimationTest, RewindByIdThenPlayOnlyTheItemsOwn) {
    // Two items share a tween id; the caller rewinds all of them and plays the one of its own object.
    auto* a = GameObject::Create("A", h.scene());
    auto* b = GameObject::Create("B", h.scene());
    AddScaleIn(a, "Shake_Shared");
    AddScaleIn(b, "Shake_Shared");
    TweenComponents::Restart("Shake_Shared");
    // The full 0.5 s brings both scales to 1, so the zeros below can only come from the rewind.
    h.Tick(0.5f);
    EXPECT_EQ(Tweens::Rewind("Shake_Shared"), 2);
    EXPECT_FLOAT_EQ(ScaleOf(a), 0);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0);
    // Rewind left both tweens paused at 0 and no longer complete, so Play on A's target is enough
    // to run that one while B stays at 0.
    EXPECT_EQ(Tweens::Play(a, "Shake_Shared"), 1);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0);
    EXPECT_EQ(TweenComponents::Play(b, "Shake_Shared"), 1);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.5f);
}

TEST_F(TweenAnimationTest, HideCompletionRewindsAndDeactivatesFromItsOwnCallback) {
    auto* item = GameObject::Create("Gold", h.scene());
    auto* out = item->AddComponent<TweenAnimation>();
    out->property = TweenProperty::LocalScale;
    // No from value is given, so the tween starts at the current scale of 1. The ease is left at
    // its default, so the half-way check only asks for less than 1.
    out->to = Vec3{0, 0, 0};
    out->duration = 0.25f;
    out->id = "Out_Gold";
    out->autoPlay = false;
    out->CreateTween();
    bool resolved = false;
    out->onComplete.Add([&] {
        // Rewinding from inside the completion callback bumps the tween's version, so GotoPlay
        // stops after the callback instead of going on to its auto-kill step.
        Tweens::Rewind("Out_Gold");
        item->SetActive(false);
        resolved = true;
    });
    Tweens::Restart("Out_Gold");
    h.Tick(0.125f);
    EXPECT_FALSE(resolved);
    EXPECT_LT(ScaleOf(item), 1);
    h.Tick(0.125f);
    EXPECT_TRUE(resolved);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FLOAT_EQ(ScaleOf(item), 1);  // rewound to where the hide started
    EXPECT_TRUE(out->tween().IsActive());
    EXPECT_THAT(h.UnhandledReports(), IsEmpty());
}

TEST_F(TweenAnimationTest, AutoKilledTweenIsRemadeByRestart) {
    auto* go = GameObject::Create("Go", h.scene());
    auto* a = AddScaleIn(go, "In_Go");
    a->autoKill = true;
    a->CreateTween();
    TweenComponents::Restart("In_Go");
    h.Tick(0.5f);
    // Completion killed the tween, yet the component remains, and Restart by id can build a new
    // one from its fields.
    EXPECT_FALSE(a->tween().IsActive());
    EXPECT_EQ(TweenComponents::Restart("In_Go"), 1);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(go), 0.5f);
}

TEST_F(TweenAnimationTest, PlayOfACompletedTweenPlaysItAgain) {
    auto* go = GameObject::Create("Mask", h.scene());
    auto* a = AddScaleIn(go, "");
    a->Play();
    h.Tick(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(go), 1);
    a->Play();
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(go), 0.5f);
}

TEST_F(TweenAnimationTest, InactiveComponentsThatNeverWokeAreSkippedUntilActivated) {
    auto* go = GameObject::Create("Later", h.scene());
    go->SetActive(false);
    // The object is inactive, so adding the component does not wake it and there is no tween for
    // Restart to count.
    auto* a = go->AddComponent<TweenAnimation>();
    a->property = TweenProperty::LocalScale;
    a->to = Vec3{2, 2, 2};
    a->id = "In_Later";
    a->autoPlay = false;
    EXPECT_EQ(TweenComponents::Restart("In_Later"), 0);
    go->SetActive(true);  // wakes: the tween is made, paused
    EXPECT_TRUE(a->tween().IsActive());
    EXPECT_EQ(TweenComponents::Restart("In_Later"), 1);
}

TEST_F(TweenAnimationTest, TargetsAnotherObjectAndIsFoundUnderIt) {
    auto* item = GameObject::Create("Item", h.scene());
    auto* child = GameObject::Create("Child", item->transform());
    auto* a = AddScaleIn(child, "In_Item");
    a->target = Ref<GameObject>(item);
    // Made again so that the tween animates the parent; local scale keeps the child's own reading
    // at 1 while the parent grows.
    a->CreateTween();
    EXPECT_EQ(a->animatedObject(), item);
    EXPECT_EQ(Tweens::Play(item, "In_Item"), 1);
    h.Tick(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(item), 0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(child), 1);
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
    auto* go = GameObject::Create("Go", h.scene());
    auto* a = AddScaleIn(go, "In_Go", true);
    Tween t = a->tween();
    Destroy(a);
    h.Tick();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening("In_Go"));
}

TEST_F(TweenAnimationTest, ValuePropertyGoesThroughTheGivenAccessors) {
    auto* go = GameObject::Create("Bubble", h.scene());
    float alpha = 0;
    auto* a = go->AddComponent<TweenAnimation>();
    a->property = TweenProperty::Value;
    a->valueGetter = [&] { return alpha; };
    a->valueSetter = [&](float v) { alpha = v; };
    a->to = Vec3{1, 0, 0};
    a->duration = 0.2f;
    a->delay = 0.1f;
    a->ease = Ease::Linear;
    a->CreateTween();
    EXPECT_FLOAT_EQ(a->TotalDuration(), 0.3f);
    // The first 0.1 s goes to the delay and the other 0.1 s is half of the 0.2 s duration, so
    // alpha reaches 0.5.
    h.Tick(0.2f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
}

TEST_F(TweenAnimationTest, ValuePropertyWithoutAccessorsLogsAnError) {
    auto* go = GameObject::Create("Broken", h.scene());
    auto* a = go->AddComponent<TweenAnimation>();  // wakes with the defaults: a local move, fine
    a->property = TweenProperty::Value;
    a->CreateTween();
    EXPECT_FALSE(a->tween().IsActive());
    EXPECT_EQ(h.log.Texts(LogType::Error).size(), 1u);
}

TEST_F(TweenAnimationTest, ShakeComponentEndsAtItsStart) {
    auto* go = GameObject::Create("Target", h.scene());
    go->transform()->set_localPosition({3, 4, 0});
    auto* a = go->AddComponent<TweenAnimation>();
    a->property = TweenProperty::ShakePosition;
    a->to = Vec3{10, 10, 0};
    a->duration = 0.5f;
    a->id = "Shake_Target";
    a->autoPlay = false;
    a->CreateTween();
    bool moved = false;
    TweenComponents::Restart("Shake_Target");
    // The loop has to outlast the 0.5 s shake; moved latches, since the target is back at its
    // start by the end.
    for (int i = 0; i < 40; ++i) {
        h.Tick();
        moved = moved || go->transform()->localPosition() != Vec3{3, 4, 0};
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(go->transform()->localPosition(), (Vec3{3, 4, 0}));
}

TEST_F(TweenAnimationTest, AnimatedObjectDyingKillsQuietly) {
    auto* item = GameObject::Create("Item", h.scene());
    auto* holder = GameObject::Create("Holder", h.scene());
    auto* a = AddScaleIn(holder, "In_Item", true);
    a->target = Ref<GameObject>(item);
    a->CreateTween();
    bool completed = false;
    a->onComplete.Add([&] { completed = true; });
    // One tick gets the tween going, so the object dies midway; a later step finds the key dead
    // and kills the tween without OnComplete or a log entry.
    h.Tick();
    Destroy(item);
    h.RunFrames(60);
    EXPECT_FALSE(a->tween().IsActive());
    EXPECT_FALSE(completed);
    EXPECT_THAT(h.log.entries(), IsEmpty());
}

}  // namespace
}  // namespace Tovu::Engine
