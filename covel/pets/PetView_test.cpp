/*
 * Sets pet progress models, builds the slot screen's meters and lets harness time run, then checks
 * the bar, bubble, countdown, character state and sounds that follow. The order matters: a meter
 * takes its opening state from its model when Build enables it, and a later model change does not
 * by itself put the meter into super mode. Such changes reach the screen through the routines
 * started with RunOnMeters or through SetSuperMode. Timed steps are checked just before and just
 * after they are due.
 */
#include "covel/pets/PetView.h"

#include <gtest/gtest.h>

#include "core/testing/TestLogCapture.h"
#include "covel/pets/PetsTestSupport.h"
#include "engine/base/Exception.h"
#include "engine/fx/SortingGroup.h"

namespace Tovu::Covel {
namespace {

using namespace std::chrono_literals;
using State = PetAnimationController::State;

// Helpers that read the parts of a built meter. They need Build first, because the fixture's pets
// pointer is null until then. Those taking a pet also accept the defender, which is a PetView too.
class PetViewTest : public ::testing::Test, public Testing::PetsFixture {
protected:
    PetView* Attacker() { return pets->Attacker(); }
    static PetProgressView* Bar(PetView* pet) { return pet->progressView.Get(); }
    static std::string BarText(PetView* pet) { return Bar(pet)->progressText->text(); }
    static bool CountdownShown(PetView* pet) { return pet->superTimeView->gameObject()->activeSelf(); }
    static std::string CountdownText(PetView* pet) { return pet->superTimeView->uiText->text(); }
    static bool BubbleShown(PetView* pet) { return Bar(pet)->bubble->activeSelf(); }
    static std::string BubbleText(PetView* pet) {
        return Bar(pet)->bubble->GetComponentInChildren<Engine::Text>(true)->text();
    }
    static State CharacterState(PetView* pet) { return pet->AnimationController()->state; }
    // Counts over the whole life of the fixture, so an expected 1 also proves that a sound was not
    // repeated.
    int Played(const std::string& id) const {
        return static_cast<int>(std::count(sounds->played.begin(), sounds->played.end(), id));
    }
};

struct AnticipationCase {
    int current;
    int max;
    int bet;
    bool anticipates;
};

class PetAnticipationTest : public ::testing::TestWithParam<AnticipationCase>, public Testing::PetsFixture {};

// Pins the rule at its edges: the meter is at least half full, not yet full, and current plus bet
// reaches the maximum. The character must already be in the matching state after Build, without
// any time passing.
TEST_P(PetAnticipationTest, AnticipatesWhenOneSpinCouldFillAnAtLeastHalfFullMeter) {
    const AnticipationCase c = GetParam();
    attacker->SetValue(Testing::Progress(c.current, c.max));
    betMultiplier->value = c.bet;
    Build();
    PetView* pet = pets->Attacker();
    EXPECT_EQ(pet->ShouldAnticipate(), c.anticipates);
    EXPECT_EQ(pet->AnimationController()->state, c.anticipates ? State::Anticipate : State::Idle);
}

// With 5 of 10 and a bet of 5 both conditions are just met, as 5 is half and 5 + 5 = 10. With 4 of
// 10 and a bet of 6 the sum still reaches 10, but the meter is under half. A bet of 4 stops at 9,
// a full meter has nothing left to await, and 0 of 0 must not count as half full. Overshooting is
// fine: 19 + 3 = 22 passes 20.
INSTANTIATE_TEST_SUITE_P(Cases, PetAnticipationTest,
                         ::testing::Values(AnticipationCase{5, 10, 5, true},
                                           AnticipationCase{4, 10, 6, false},
                                           AnticipationCase{10, 10, 5, false},
                                           AnticipationCase{5, 10, 4, false},
                                           AnticipationCase{9, 10, 1, true}, AnticipationCase{0, 0, 5, false},
                                           AnticipationCase{19, 20, 3, true}));

TEST_F(PetViewTest, EnabledInNormalModeShowsTheBarAndAnIdlePet) {
    attacker->SetValue(Testing::Progress(3, 10));
    Build();
    PetView* pet = Attacker();
    EXPECT_TRUE(Bar(pet)->Visible());
    EXPECT_FLOAT_EQ(Bar(pet)->FillAmount(), 0.3f);
    EXPECT_EQ(BarText(pet), "3 / 10");
    EXPECT_FALSE(BubbleShown(pet));
    EXPECT_FALSE(CountdownShown(pet));
    EXPECT_FALSE(pet->IsSuper());
    EXPECT_EQ(CharacterState(pet), State::Idle);
    EXPECT_TRUE(pet->characterHolder->activeSelf());
    EXPECT_TRUE(sounds->played.empty());
}

TEST_F(PetViewTest, EnabledInSuperModeHidesTheBarAndCountsDown) {
    // The end date lies 125 seconds ahead, which reads "02:05", and the excess of 2 becomes the
    // bubble's "+2".
    attacker->SetValue(Testing::Progress(10, 10, 2min + 5s, 2));
    Build();
    PetView* pet = Attacker();
    EXPECT_FALSE(Bar(pet)->Visible());
    EXPECT_TRUE(pet->IsSuper());
    EXPECT_TRUE(pets->AttackerIsSuper());
    EXPECT_FALSE(pets->LooterIsSuper());
    EXPECT_TRUE(CountdownShown(pet));
    EXPECT_EQ(CountdownText(pet), "02:05");
    EXPECT_EQ(CharacterState(pet), State::TimerOn);
    EXPECT_TRUE(BubbleShown(pet));
    EXPECT_EQ(BubbleText(pet), "+2");
    // The activation sound also plays when the screen opens on a meter that is already super, not
    // just on the change into super mode.
    EXPECT_EQ(Played(PetView::kSuperModeActivatedSound), 1);
    EXPECT_FALSE(pet->runningTimerId.empty());
    // The service holds a single timer because the looter and the defender keep their default
    // models, which are not super.
    EXPECT_EQ(timers->timersDictionary().size(), 1u);
}

TEST_F(PetViewTest, RunOutWithExcessAndNextMaximumStartsOverWithTheExcess) {
    // The end date passed a minute ago, yet the model is still full. The meter first shows this
    // in-between state: no longer super, the countdown at zero and the bar still hidden.
    attacker->SetValue(Testing::Progress(10, 10, -1min, 3, 20));
    Build();
    PetView* pet = Attacker();
    EXPECT_FALSE(pet->IsSuper());
    EXPECT_TRUE(CountdownShown(pet));
    EXPECT_EQ(CountdownText(pet), "00:00");
    EXPECT_FALSE(Bar(pet)->Visible());
    EXPECT_TRUE(BubbleShown(pet));
    EXPECT_EQ(BubbleText(pet), "+3");
    EXPECT_EQ(BarText(pet), "10 / 10");

    // Brackets the pause before the meter empties: nothing has changed after 1.4 s, and everything
    // has after 1.6 s.
    h.RunFor(1.4);
    EXPECT_TRUE(CountdownShown(pet));
    h.RunFor(0.2);
    // The run-out writes to the model itself: the next maximum replaces the old one, and the
    // excess of 3 becomes the new progress.
    EXPECT_EQ(attacker->value.maxProgress, 20);
    EXPECT_EQ(attacker->value.currentProgress, 3);
    EXPECT_EQ(BarText(pet), "3 / 20");
    EXPECT_TRUE(Bar(pet)->Visible());
    EXPECT_FALSE(CountdownShown(pet));
    EXPECT_EQ(CharacterState(pet), State::Empty);
    EXPECT_EQ(Played(PetView::kSuperModeFinishedSound), 1);
    EXPECT_TRUE(BubbleShown(pet));

    // The bubble plays its end, then its excess flows into the bar.
    h.RunFor(1.5);
    // The excess fills 3 of 20, hence 0.15. The tolerance is there because the bar gets to this
    // value by animation.
    EXPECT_NEAR(Bar(pet)->FillAmount(), 0.15f, 1e-4f);
    EXPECT_FALSE(BubbleShown(pet));
}

TEST_F(PetViewTest, RunOutWithoutNextMaximumOrExcessEmptiesTheSameMeter) {
    attacker->SetValue(Testing::Progress(10, 10, -1min));
    Build();
    PetView* pet = Attacker();
    EXPECT_FALSE(BubbleShown(pet));
    h.RunFor(1.6);
    // With no next maximum the old 10 stays, and with no excess the new progress is 0.
    EXPECT_EQ(attacker->value.maxProgress, 10);
    EXPECT_EQ(attacker->value.currentProgress, 0);
    EXPECT_EQ(BarText(pet), "0 / 10");
    EXPECT_FLOAT_EQ(Bar(pet)->FillAmount(), 0.f);
    EXPECT_FALSE(BubbleShown(pet));
    EXPECT_EQ(CharacterState(pet), State::Empty);
}

TEST_F(PetViewTest, ADisabledMeterDoesNotEmptyAfterRunningOut) {
    attacker->SetValue(Testing::Progress(10, 10, -1min, 0, 20));
    Build();
    // Deactivated before the pause is over, so the pending step must be dropped. The 2 s that
    // follow are well past the moment when an active meter would have emptied, and the model must
    // still hold 10 of 10.
    Attacker()->gameObject()->SetActive(false);
    h.RunFor(2.0);
    EXPECT_EQ(attacker->value.maxProgress, 10);
    EXPECT_EQ(attacker->value.currentProgress, 10);
    EXPECT_EQ(Played(PetView::kSuperModeFinishedSound), 0);
}

TEST_F(PetViewTest, TheCountdownTicksEachSecondAndRunsOutAtTheEndDate) {
    attacker->SetValue(Testing::Progress(10, 10, 3s));
    Build();
    PetView* pet = Attacker();
    EXPECT_EQ(CountdownText(pet), "00:03");
    h.RunFor(1.05);
    // 3 s minus 1.05 s leaves 1.95 s, and the fraction is cut off rather than rounded, so the
    // label reads "00:01".
    EXPECT_EQ(CountdownText(pet), "00:01");
    EXPECT_TRUE(pet->IsSuper());
    // Waits for the view to leave super mode instead of running for a fixed time. The 5 s limit
    // makes the test fail rather than hang if that never happens.
    ASSERT_TRUE(h.RunUntil([&] { return !pet->IsSuper(); }, 5.0));
    EXPECT_EQ(CountdownText(pet), "00:00");
    EXPECT_TRUE(pet->runningTimerId.empty());
    // The pause before emptying starts only now, when the countdown ends, just as it does for a
    // meter opened after its end date.
    h.RunFor(1.6);
    EXPECT_EQ(CharacterState(pet), State::Empty);
    EXPECT_EQ(BarText(pet), "0 / 10");
}

TEST_F(PetViewTest, AnEndDateThatDoesNotReadHidesTheCountdownWithAnError) {
    ::Tovu::Testing::TestLogCapture capture;
    Data::PetProgressData full = Testing::Progress(10, 10);
    // Replaces the missing date with text that cannot be parsed. The meter must report it and
    // start no timer, rather than count down from a made-up time.
    full.superEndDate = "next tuesday";
    attacker->SetValue(full);
    Build();
    PetView* pet = Attacker();
    EXPECT_FALSE(CountdownShown(pet));
    EXPECT_TRUE(timers->timersDictionary().empty());
    EXPECT_EQ(capture.CountCrashLinesContaining("\"next tuesday\" is not a date; its countdown is hidden"),
              1);
    h.RunFor(1.0);
    EXPECT_FALSE(CountdownShown(pet));
}

TEST_F(PetViewTest, DisablingCancelsTheCountdown) {
    attacker->SetValue(Testing::Progress(10, 10, 10min));
    Build();
    ASSERT_EQ(timers->timersDictionary().size(), 1u);
    // Deactivating must remove the timer from the shared service and clear the view's own id.
    // Otherwise the service would keep ticking for a hidden meter.
    Attacker()->gameObject()->SetActive(false);
    EXPECT_TRUE(timers->timersDictionary().empty());
    EXPECT_TRUE(Attacker()->runningTimerId.empty());
}

TEST(PetsSuperModeCountdownViewTest, ShowsMinutesAndSecondsAndTheHoursWhenThereAreAny) {
    Engine::EngineHarness h;
    h.scene();
    Engine::GameObject* object = Engine::GameObject::CreateUI("Countdown");
    auto* view = object->AddComponent<PetsSuperModeCountdownView>();
    view->uiText = Engine::Ref<Engine::Text>(object->AddComponent<Engine::Text>());
    // Hours are a running total, so 26 hours stay 26 instead of wrapping into a day. Minutes keep
    // two digits after the hours, and half a second is dropped.
    const std::pair<Timers::TimeSpan, const char*> cases[] = {{1h + 2min + 5s, "1:02:05"},
                                                              {26h + 5s, "26:00:05"},
                                                              {59s, "00:59"},
                                                              {Timers::TimeSpan::zero(), "00:00"},
                                                              {12min + 500ms, "12:00"}};
    for (const auto& [left, text] : cases) {
        view->UpdateView(left);
        EXPECT_EQ(view->uiText->text(), text);
    }
}

TEST_F(PetViewTest, IsSuperIsTheViewsStateNotTheModels) {
    attacker->SetValue(Testing::Progress(8, 10));
    Build();
    // The model turns super after the meter was enabled, so the two disagree until SetSuperMode is
    // called. This lets the slot flow choose when the change becomes visible.
    attacker->SetValue(Testing::Progress(10, 10, 10min));
    EXPECT_TRUE(attacker->IsSuper());
    EXPECT_FALSE(Attacker()->IsSuper());
    EXPECT_FALSE(pets->AttackerIsSuper());
    Attacker()->SetSuperMode(PetProgressView::kBubbleStart);
    EXPECT_TRUE(pets->AttackerIsSuper());
}

TEST_F(PetViewTest, AMeterInSuperModeSkipsTheBarAnimation) {
    attacker->SetValue(Testing::Progress(10, 10, 10min));
    Build();
    RunOnMeters(pets->AnimateAttackBar());
    // No time is run in between: the routine has to finish within the call that starts it.
    EXPECT_TRUE(done);
}

TEST_F(PetViewTest, SuperModeEntryStartsTheAttackAndTakesItsTime) {
    attacker->SetValue(Testing::Progress(10, 10, 10min));
    Build();
    RunOnMeters(pets->EnterSuperAttackAnimation());
    EXPECT_EQ(CharacterState(Attacker()), State::StartAttack);
    // The super_attack state in the character's animator lasts 0.7 s. The routine must still be
    // waiting at 0.65 s and be finished by 0.75 s.
    h.RunFor(0.65);
    EXPECT_FALSE(done);
    h.RunFor(0.1);
    EXPECT_TRUE(done);
}

TEST_F(PetViewTest, TheDefenderEntersSuperModeWhenItsBarFills) {
    defender->SetValue(Testing::Progress(8, 10));
    attacker->SetValue(Testing::Progress(8, 10));
    Build();
    // Both models fill up after Build, so the bars still stand at 8 of 10 and have a stretch to
    // animate.
    defender->SetValue(Testing::Progress(10, 10, 10min, 1));
    attacker->SetValue(Testing::Progress(10, 10, 10min, 1));

    // The defender has no entry routine of its own on PetsView; its bar routine also takes it into
    // super mode.
    RunOnMeters(pets->AnimateDefenseBar());
    ASSERT_TRUE(h.RunUntil([&] { return done; }, 2.0));
    DefenderPetView* pet = pets->Defender();
    EXPECT_TRUE(pets->DefenderIsSuper());
    EXPECT_FALSE(Bar(pet)->Visible());
    EXPECT_TRUE(CountdownShown(pet));
    EXPECT_EQ(CharacterState(pet), State::TimerOn);
    EXPECT_EQ(BubbleText(pet), "+1");
    EXPECT_EQ(Played(PetView::kSuperModeActivatedSound), 1);

    // The attacker waits for the slot flow's super attack instead.
    RunOnMeters(pets->AnimateAttackBar());
    ASSERT_TRUE(h.RunUntil([&] { return done; }, 2.0));
    EXPECT_FALSE(pets->AttackerIsSuper());
    EXPECT_TRUE(Bar(Attacker())->Visible());
    EXPECT_FLOAT_EQ(Bar(Attacker())->FillAmount(), 1.f);
}

TEST_F(PetViewTest, TheDefenderAnticipatesAfterItsBarWhenOneSpinCouldFillIt) {
    defender->SetValue(Testing::Progress(2, 10));
    // At the start 2 + 5 = 7 falls short of 10, so the pet is not anticipating. At 6 of 10 it is
    // over half and 6 + 5 = 11 passes the maximum, so it has to change once the bar has moved.
    betMultiplier->value = 5;
    Build();
    defender->SetValue(Testing::Progress(6, 10));
    RunOnMeters(pets->AnimateDefenseBar());
    ASSERT_TRUE(h.RunUntil([&] { return done; }, 2.0));
    EXPECT_EQ(CharacterState(pets->Defender()), State::Anticipate);
    EXPECT_FALSE(pets->DefenderIsSuper());
}

TEST_F(PetViewTest, AnUnknownCharacterStateFails) {
    Build();
    // A value without a matching state must throw instead of leaving the character in its previous
    // state unnoticed.
    EXPECT_THROW(Attacker()->AnimationController()->SetState(static_cast<State>(7)),
                 Engine::ArgumentOutOfRangeException);
}

TEST(PetAnimationControllerTest, InitPutsBackTheSortingLayerItWokeWith) {
    Engine::EngineHarness h;
    h.scene();
    Engine::GameObject* pet = Engine::GameObject::CreateUI("Pet");
    auto* group =
        Engine::GameObject::CreateUI("Body", pet->transform())->AddComponent<Engine::SortingGroup>();
    // The layer has to be set before the controller is added, since the controller stores the
    // layer it finds as it wakes.
    group->set_sortingLayerName("Pets");
    auto* controller = pet->AddComponent<PetAnimationController>();
    EXPECT_EQ(controller->originalSortingLayer, "Pets");
    // Moves the pet to another layer, so that Init has something to undo.
    group->set_sortingLayerName("Effects");
    controller->Init();
    EXPECT_EQ(group->sortingLayerName(), "Pets");
}

TEST_F(PetViewTest, AnIdlePetBlinksOrTakesABreakNowAndThen) {
    // 1 of 10 with the fixture's bet of 1 is far from anticipating, which keeps the character
    // idle. Blinks and breaks start only from idle.
    attacker->SetValue(Testing::Progress(1, 10));
    Build();
    Engine::Animator* animator = Attacker()->AnimationController()->animator.Get();
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // The test accepts either animation and any moment within 14 s, as it only needs the animator
    // to leave idle once.
    EXPECT_TRUE(h.RunUntil([&] { return !animator->GetCurrentAnimatorStateInfo(0).IsName("idle"); }, 14.0));
}

}  // namespace
}  // namespace Tovu::Covel
