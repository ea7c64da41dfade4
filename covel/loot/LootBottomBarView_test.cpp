// The wheel and the bar under it: the segment texts, the multiplier badge, the wheel's start and stop as
// triggers and real-time waits, and where the wheel comes to rest.
#include "covel/loot/LootBottomBarView.h"

#include <gtest/gtest.h>

#include "covel/loot/LootScreenTestSupport.h"
#include "covel/loot/LootWheelAnimation.h"
#include "covel/loot/LootWheelDisc.h"
#include "covel/loot/SuperLootBottomBarView.h"

namespace Tovu::Covel::Testing {
namespace {

// Both accessors dereference what Screen() returns, so a test opens the screen, ticks once and
// asserts that Screen() is not null before it uses either of them.
class LootBottomBarViewTest : public LootScreenTest {
protected:
    LootBottomBarView* Bar() const { return Screen()->lootBottomBarView.Get(); }
    LootWheelAnimation* Wheel() const { return Bar()->wheelAnimator.Get(); }
};

TEST_F(LootBottomBarViewTest, EachSegmentShowsItsFractionAsAPercentage) {
    struct Case {
        float fraction;
        const char* text;
    };
    // The table serves twice: each fraction goes straight into SegmentText, then the same rows are
    // compared by position with the wheel that a default Action() opens. Their order therefore has
    // to match that action's fractions.
    const Case cases[] = {{0.1f, "10%"}, {0.25f, "25%"}, {0.5f, "50%"}, {1.0f, "100%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LootBottomBarView::SegmentText(c.fraction), c.text) << c.fraction;
    }
    Open(Action());
    h.Tick();
    ASSERT_NE(Screen(), nullptr);
    // An assertion rather than an expectation, because the loop below indexes four segments and
    // would read past the end of a shorter wheel.
    ASSERT_EQ(Bar()->wheelSegments.size(), 4u) << "the wheel has one segment per fraction";
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Bar()->wheelSegments[i]->text(), cases[i].text) << i;
    }
    EXPECT_EQ(Bar()->wheelDisc->segmentCount(), 4);
    EXPECT_TRUE(Bar()->pressToStart->activeSelf());
    EXPECT_FALSE(Bar()->lootAmountContainer->activeSelf());
    EXPECT_FALSE(Bar()->wheelWinOverlay->activeSelf());
    EXPECT_TRUE(SpinEnabled());
}

TEST_F(LootBottomBarViewTest, TheBadgeShowsAMultiplierAboveOneAndHidesAtOne) {
    struct Case {
        int betMulti;
        bool shown;
        const char* text;
    };
    // With a multiplier of 1 the badge is hidden and its text is nullptr, which skips the text
    // check instead of comparing against a null string.
    for (const Case& c : {Case{3, true, "Win x3"}, Case{1, false, nullptr}}) {
        SCOPED_TRACE(c.betMulti);
        Open(Action("loot", c.betMulti));
        h.Tick();
        ASSERT_NE(Screen(), nullptr);
        Engine::GameObject* badge = Bar()->betMultiObject.Get();
        EXPECT_EQ(badge->activeSelf(), c.shown);
        if (c.text != nullptr) {
            EXPECT_EQ(badge->GetComponentInChildren<Engine::Text>(true)->text(), c.text);
        }
        // Each case opens its own screen, so this one is closed and given a tick to go before the
        // next case starts.
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootBottomBarViewTest, TheWheelStartsFromWhereItRestsAndStopsOnTheSegmentInRealTime) {
    Open(Action());
    h.Tick();
    ASSERT_NE(Screen(), nullptr);
    Engine::Animator* animator = Wheel()->animator.Get();
    // Coins of another screen may have raised the time scale: the wheel's waits are in real time.
    Engine::Time::set_timeScale(2);

    Engine::Promise<> started = Bar()->StartWheel();
    EXPECT_TRUE(animator->IsTriggerSet("spin_0")) << "a new wheel rests on its first segment";
    EXPECT_FALSE(Bar()->pressToStart->activeSelf());
    EXPECT_TRUE(sound->Played(LootWheelAnimation::kSpinSound));
    // The limit of 2 seconds keeps a promise that never resolves from hanging the test; the loop
    // then ends and the comparison below reports it.
    double waited = 0;
    while (started.IsPending() && waited < 2) {
        h.Tick();
        waited += Engine::EngineHarness::kFrame;
    }
    // The elapsed time grows in whole frames, hence one frame of tolerance. With the time scale at
    // 2, a wait in game time would be over after about half of startWheelAnimationTime.
    EXPECT_NEAR(waited, Wheel()->startWheelAnimationTime, Engine::EngineHarness::kFrame + 1e-4);

    Engine::Promise<> stopped = Bar()->StopWheel(2, false);
    EXPECT_TRUE(animator->IsTriggerSet("end_2"));
    EXPECT_EQ(Wheel()->lastIndex, 2);
    waited = 0;
    while (stopped.IsPending() && waited < 3) {
        EXPECT_FALSE(Bar()->lootAmountContainer->activeSelf()) << "the loot sum shows once the wheel rests";
        h.Tick();
        waited += Engine::EngineHarness::kFrame;
        // One extra frame is allowed here too, since the sound can only be seen to stop on a tick.
        if (waited >= LootWheelAnimation::kSoundStopDelay + Engine::EngineHarness::kFrame) {
            EXPECT_FALSE(Wheel()->soundPlaying()) << "the ratchet stops shortly after the stop";
        }
    }
    // This is the same 1.383 seconds that LootController::AnimateLootStory falls back to when it
    // has no wheel animator to ask.
    EXPECT_NEAR(waited, 1.383, Engine::EngineHarness::kFrame + 1e-4);
    EXPECT_TRUE(Bar()->lootAmountContainer->activeSelf());
    h.Tick();
    EXPECT_EQ(Bar()->wheelDisc->SegmentUnderPointer(), 2)
        << "the wheel rests with segment 2 under the pointer";

    // The promise is left alone: the trigger is expected as soon as the call returns, without a
    // tick.
    Bar()->StartWheel();
    EXPECT_TRUE(animator->IsTriggerSet("spin_2")) << "the next spin starts from the segment it stopped on";
}

TEST_F(LootBottomBarViewTest, TheWheelTurnsWhileSpinningAndRestsOnEverySegmentItIsStoppedOn) {
    Open(Action("loot", 1, 1, {0.1f, 0.2f, 0.05f, 0.5f, 0.15f, 0.3f}));
    h.Tick();
    ASSERT_NE(Screen(), nullptr);
    LootWheelDisc* disc = Bar()->wheelDisc.Get();
    ASSERT_EQ(disc->segmentCount(), 6);
    EXPECT_EQ(disc->SegmentUnderPointer(), 0);
    // The order covers a step back (4 to 1), a step forward (1 to 5), the same segment twice in a
    // row and a return to the first one.
    for (int index : {4, 1, 5, 5, 0}) {
        SCOPED_TRACE(index);
        Bar()->StartWheel();
        h.RunFor(0.7);
        const float before = disc->angle();
        h.Tick();
        EXPECT_NE(disc->angle(), before) << "the wheel turns";
        Engine::Promise<> stopped = Bar()->StopWheel(index, false);
        // The resting checks below mean nothing while the stop is pending, so a stop that takes
        // longer than 3 seconds ends the test.
        ASSERT_TRUE(h.RunUntil([&] { return !stopped.IsPending(); }, 3));
        h.RunFor(0.1);
        EXPECT_EQ(disc->SegmentUnderPointer(), index);
        EXPECT_NEAR(disc->angle(), disc->RestAngle(index), 0.01f) << "at rest on the segment's middle";
    }
}

TEST_F(LootBottomBarViewTest, TheWheelsRatchetStopsWithTheScreen) {
    Open(Action());
    h.Tick();
    Bar()->StartWheel();
    ASSERT_TRUE(Wheel()->soundPlaying());
    container->Dispose();
    h.Tick();
    // The count must be exactly one: zero would leave the ratchet running after the screen, two
    // would mean that it was stopped twice.
    EXPECT_EQ(std::count(sound->stopped.begin(), sound->stopped.end(), LootWheelAnimation::kSpinSound), 1);
}

TEST(SuperLootBottomBarView, TheCountShowsPlusTheSpinsLeftAndNothingAtNone) {
    struct Case {
        int spins;
        const char* text;
    };
    // Zero and negative counts share the empty text, so the sign is written only for a positive
    // number.
    for (const Case& c : {Case{3, "+3"}, Case{1, "+1"}, Case{0, ""}, Case{-1, ""}}) {
        EXPECT_EQ(SuperLootBottomBarView::CountText(c.spins), c.text) << c.spins;
    }
}

}  // namespace
}  // namespace Tovu::Covel::Testing
