/*
 * Plays the super scroll in the scene made by the transitions builder and checks its promises,
 * positions and active objects as time is stepped forward. The fixture adds a pet view that
 * records which entry routine ran. Each test ticks once before it calls the scroll, then runs for
 * a set time or until a screen switches off, and looks at how the phase ended. One parameterised
 * test covers the full path for attack and loot; the others cover pausing, foreign events,
 * replaced phases, failures and destruction.
 */
#include "flow/transitions/SuperScrollTransition.h"

#include <gtest/gtest.h>

#include <any>
#include <ostream>
#include <string>
#include <vector>

#include "core/animation/AnimationStateData.h"
#include "core/testing/TestLogCapture.h"
#include "covel/interfaces/IPetsView.h"
#include "engine/async/PromiseTimer.h"
#include "engine/base/Exception.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "flow/transitions/TransitionsBuilder.h"
#include "flow/transitions/TransitionsTestSupport.h"

namespace Tovu::Transitions {
namespace {

using Engine::Animator;
using Engine::Promise;
using Engine::RectTransform;
using Engine::Vec2;

// The height expected of the slot and super screens, and so the distance of one full scroll.
constexpr float kScreen = 960;
// Seconds the entry scroll is expected to take. RunToTheSuperScreen adds half a second and gives
// up after 1.7.
constexpr double kScrollIn = 1.2;

// The slot's pet meters: records which super-mode entry the scroll started.
class RecordingPetsView : public Engine::Behaviour, public Covel::IPetsView {
public:
    // The scroll itself does not ask these questions; it starts one of the two Enter routines
    // below.
    bool AttackerIsSuper() const override { return true; }
    bool LooterIsSuper() const override { return true; }
    bool DefenderIsSuper() const override { return false; }
    Engine::Routine AnimateAttackBar() override { co_return; }
    Engine::Routine AnimateLootBar() override { co_return; }
    Engine::Routine AnimateDefenseBar() override { co_return; }
    Engine::Routine EnterSuperAttackAnimation() override {
        // Recorded when the routine body runs. The path test reads the list right after
        // ScrollToTransition, so the body has to run within that call.
        entries.push_back("attack");
        co_return;
    }
    Engine::Routine EnterSuperLootAnimation() override {
        entries.push_back("loot");
        co_return;
    }

    std::vector<std::string> entries;
};

// The game scene's transitions as the builder nests them, with the slot's pet meters on the slot screen.
class SuperScrollTransitionTest : public Testing::TransitionsTest {
protected:
    SuperScrollTransitionTest() {
        // The scope lasts to the end of the constructor, so the pet view is made inside it as
        // well.
        Engine::SceneManager::BuildScope build;
        transitions = BuildScreenTransitions(canvas->transform());
        // Made after the builder has run and not assigned to petsView, so the scroll has to find
        // it by type in the scene.
        pets = Engine::GameObject::CreateUI("Pets", transitions.scroll.slotRoot)
                   ->AddComponent<RecordingPetsView>();
        scroll = transitions.superScroll.superScroll;
    }

    const SuperScrollParts& Parts() const { return transitions.superScroll; }
    RectTransform* SlotRoot() const { return transitions.scroll.slotRoot; }
    // Runs until the slot screen has gone and the super screen waits.
    bool RunToTheSuperScreen() {
        // The slot root goes off when the wait state is handled, which makes it the sign that the
        // wait was reached. The result is false when the time runs out first.
        return h.RunUntil([&] { return !SlotRoot()->gameObject()->activeSelf(); }, kScrollIn + 0.5);
    }
    // A state-entered record of `animator` for the state `name`.
    static Core::Animations::AnimationStateData Entered(Animator* animator, const std::string& name) {
        // Both the short and the full path hash are filled, so a lookup by either form of the
        // state name matches.
        Core::Animations::AnimationStateData data;
        data.animator = Engine::Ref<Animator>(animator);
        data.stateInfo.shortNameHash = Animator::StringToHash(name);
        data.stateInfo.fullPathHash = Animator::StringToHash("Base Layer." + name);
        return data;
    }

    ScreenTransitions transitions;
    RecordingPetsView* pets = nullptr;
    SuperScrollTransition* scroll = nullptr;
};

// Members are named by pointer, so one test body serves both features: `container` and `pet` must
// be used, while the other two must stay off.
struct FeatureCase {
    const char* name;
    const char* screen;
    RectTransform* SuperScrollParts::*container;
    RectTransform* SuperScrollParts::*otherContainer;
    Animator* SuperScrollParts::*pet;
    Animator* SuperScrollParts::*otherPet;
};
// Lets a failed parameterised test print the case name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FeatureCase& c) {
    return out << c.name;
}

class SuperScrollPathTest : public SuperScrollTransitionTest,
                            public ::testing::WithParamInterface<FeatureCase> {};

// Follows one run from start to rest: entry, hold on the super screen, exit to the feature. The
// promises are checked shortly before and after the moments they should resolve.
TEST_P(SuperScrollPathTest, CarriesTheSlotAwayHoldsTheSuperScreenAndBringsTheFeatureIn) {
    const FeatureCase& c = GetParam();
    h.Tick();
    Promise<> entered = scroll->ScrollToTransition(c.screen, TransitionData{});
    EXPECT_EQ(Parts().superContainer->anchoredPosition(), Vec2(0, kScreen));
    EXPECT_TRUE(scroll->animator->enabled());
    // The case's screen name is also the word the matching Enter routine records, so the wrong
    // routine or a second start fails here.
    EXPECT_EQ(pets->entries, std::vector<std::string>{c.screen});

    h.RunFor(kScrollIn / 2);
    // Half way the slot is half gone and the super screen, with its pet, half in.
    EXPECT_TRUE(Parts().superContainer->gameObject()->activeSelf());
    EXPECT_TRUE((Parts().*(c.pet))->gameObject()->activeSelf());
    EXPECT_FALSE((Parts().*(c.otherPet))->gameObject()->activeSelf());
    // Half way the panel should be near -480. The limits of -240 and -720 leave room for easing.
    EXPECT_LT(Parts().panel->anchoredPosition().y, -0.25f * kScreen);
    EXPECT_GT(Parts().panel->anchoredPosition().y, -0.75f * kScreen);

    ASSERT_TRUE(RunToTheSuperScreen());
    // The super container became current in an event, so one more frame is run to place the panel
    // from its height.
    h.Tick();
    EXPECT_EQ(scroll->currentTransform.Get(), Parts().superContainer);
    EXPECT_FLOAT_EQ(Parts().panel->anchoredPosition().y, -kScreen);
    // For a wait of 3 seconds this stops about 0.1 short of the end, and the next step goes about
    // 0.1 past it.
    h.RunFor(scroll->waitTime - 0.1);
    EXPECT_TRUE(entered.IsPending());
    h.RunFor(0.2);
    ASSERT_TRUE(entered.IsResolved()) << Failure(entered);

    Promise<> arrived = scroll->MoveTo(c.screen);
    RectTransform* feature = Parts().*(c.container);
    EXPECT_TRUE(feature->gameObject()->activeSelf());
    // The feature starts one screen above while the super screen is back at the origin, ready for
    // the exit to count from ratio 0.
    EXPECT_EQ(feature->anchoredPosition(), Vec2(0, kScreen));
    EXPECT_EQ(Parts().superContainer->anchoredPosition(), Vec2(0, 0));
    EXPECT_TRUE((Parts().*(c.pet))->IsTriggerSet(SuperScrollTransition::kLandTrigger));
    h.RunFor(0.5);
    EXPECT_TRUE(arrived.IsPending());
    EXPECT_EQ(State(Parts().*(c.pet)), "Base Layer.landing");
    // With the half second already run, the exit has 1.5 seconds in all to finish.
    ASSERT_TRUE(h.RunUntil([&] { return !arrived.IsPending(); }, 1));
    EXPECT_TRUE(arrived.IsResolved()) << Failure(arrived);

    // Back at rest: everything at the origin, the super screen and the animator off, the feature on.
    for (const RectTransform* rect :
         {Parts().panel, Parts().attackContainer, Parts().lootContainer, SlotRoot()}) {
        // The object name tells which rectangle of the loop was off.
        EXPECT_EQ(rect->anchoredPosition(), Vec2(0, 0)) << rect->gameObject()->name();
    }
    EXPECT_FALSE(scroll->animator->enabled());
    EXPECT_FALSE(scroll->currentTransform);
    EXPECT_FALSE(Parts().superContainer->gameObject()->activeSelf());
    EXPECT_TRUE(feature->gameObject()->activeSelf());
    EXPECT_FALSE((Parts().*(c.otherContainer))->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scroll->rectOffsetRatio, 0);
    EXPECT_TRUE(failures.empty());
}

// The two cases mirror each other, with container and pet swapped against their counterparts. The
// case name becomes the end of the test name, so it has to be unique.
INSTANTIATE_TEST_SUITE_P(
    Features, SuperScrollPathTest,
    ::testing::Values(FeatureCase{"Attack", "attack", &SuperScrollParts::attackContainer,
                                  &SuperScrollParts::lootContainer, &SuperScrollParts::attackerAnimator,
                                  &SuperScrollParts::looterAnimator},
                      FeatureCase{"Loot", "loot", &SuperScrollParts::lootContainer,
                                  &SuperScrollParts::attackContainer, &SuperScrollParts::looterAnimator,
                                  &SuperScrollParts::attackerAnimator}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

// The timer is ticked by the component's own Update, so disabled time must not count. Of a 1
// second wait 0.5 passes, 5 disabled seconds add nothing, 0.4 more gives 0.9 and still pending,
// and 0.2 more gives 1.1 and resolved.
TEST_F(SuperScrollTransitionTest, TheSuperScreenWaitCountsOnlyWhileTheComponentRuns) {
    h.Tick();
    scroll->waitTime = 1;
    Promise<> entered = scroll->ScrollToTransition("attack", TransitionData{});
    ASSERT_TRUE(RunToTheSuperScreen());
    h.RunFor(0.5);
    scroll->set_enabled(false);
    h.RunFor(5);
    EXPECT_TRUE(entered.IsPending());
    scroll->set_enabled(true);
    h.RunFor(0.4);
    EXPECT_TRUE(entered.IsPending());
    h.RunFor(0.2);
    EXPECT_TRUE(entered.IsResolved()) << Failure(entered);
}

TEST_F(SuperScrollTransitionTest, AStateEventOfAnotherAnimatorIsIgnored) {
    h.Tick();
    // This animator has a state of the same name as the scroll's wait state, so just the
    // comparison of animators can tell the events apart.
    Animator* other =
        MakeAnimator("Other", R"({"layers": [{"states": [{"name": "scroll_transition_wait"}]}]})");
    Promise<> entered = scroll->ScrollToTransition("attack", TransitionData{});
    h.Tick();
    Parts().stateChannel->Raise(std::any(Entered(other, SuperScrollTransition::kWaitState)));
    // An ignored event leaves all three effects of the wait state undone: slot still on, no wait,
    // slot still current.
    EXPECT_TRUE(SlotRoot()->gameObject()->activeSelf());
    EXPECT_FALSE(scroll->superScreenWait());
    EXPECT_EQ(scroll->currentTransform.Get(), SlotRoot());
    // The same record from the scroll's own animator is heard.
    Parts().stateChannel->Raise(std::any(Entered(scroll->animator.Get(), SuperScrollTransition::kWaitState)));
    // No frame runs between the event and these checks, so the handler must act at once.
    EXPECT_FALSE(SlotRoot()->gameObject()->activeSelf());
    EXPECT_TRUE(scroll->superScreenWait());
}

TEST_F(SuperScrollTransitionTest, AnyOtherScreenMovesNothing) {
    h.Tick();
    Promise<> moved = scroll->MoveTo("map");
    EXPECT_TRUE(moved.IsResolved());
    // An unknown name returns before NewPhase, so not even a phase promise exists.
    EXPECT_FALSE(scroll->lifeCyclePromise);
    h.RunFor(1);
    EXPECT_FALSE(Parts().attackContainer->gameObject()->activeSelf());
    EXPECT_FALSE(Parts().lootContainer->gameObject()->activeSelf());
    EXPECT_FALSE(scroll->animator->enabled());
    EXPECT_EQ(Parts().panel->anchoredPosition(), Vec2(0, 0));
}

TEST_F(SuperScrollTransitionTest, ANewPhaseRejectsThePhaseItReplaces) {
    h.Tick();
    Promise<> first = scroll->ScrollToTransition("attack", TransitionData{});
    Promise<> second = scroll->ScrollToTransition("attack", TransitionData{});
    // No tick in between: the second call itself rejects the first promise.
    EXPECT_TRUE(RejectedWith<Engine::OperationCanceledException>(first)) << Failure(first);
    EXPECT_TRUE(second.IsPending());
}

TEST_F(SuperScrollTransitionTest, LeavingTheSuperScreenEarlyCancelsItsWaitAndItsPhase) {
    h.Tick();
    Promise<> entered = scroll->ScrollToTransition("loot", TransitionData{});
    ASSERT_TRUE(RunToTheSuperScreen());
    h.Tick();
    // Shows that the wait is really running, so the count of 0 further down proves it was
    // cancelled.
    ASSERT_EQ(scroll->timer->PendingCount(), 1u);

    // Called during the hold, while the animator is still enabled, so the exit is accepted
    // although the first phase has not resolved.
    Promise<> arrived = scroll->MoveTo("loot");
    EXPECT_TRUE(RejectedWith<Engine::OperationCanceledException>(entered)) << Failure(entered);
    EXPECT_EQ(scroll->timer->PendingCount(), 0u);
    EXPECT_FALSE(scroll->superScreenWait());
    // The stopped wait does not end the new phase: only the end of the exit does.
    h.RunFor(scroll->waitTime + 0.1);
    EXPECT_TRUE(arrived.IsResolved()) << Failure(arrived);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SuperScrollTransitionTest, AFailedSuperScreenWaitIsLoggedAndRejectsThePhase) {
    Tovu::Testing::TestLogCapture logs;
    h.Tick();
    Promise<> entered = scroll->ScrollToTransition("attack", TransitionData{});
    ASSERT_TRUE(RunToTheSuperScreen());
    ASSERT_TRUE(scroll->superScreenWait());
    // Cancelled on the timer directly, so the component still holds it as its current wait. That
    // takes the failure path with its log line, not the silent one of StopSuperScreenWait.
    scroll->timer->Cancel(*scroll->superScreenWait());
    // The phase carries the timer's own exception here, unlike a replaced or destroyed phase,
    // which gets OperationCanceledException.
    EXPECT_TRUE(RejectedWith<Engine::PromiseCancelledException>(entered)) << Failure(entered);
    EXPECT_EQ(logs.CountCrashLinesContaining("the super screen's wait failed"), 1) << logs.CrashText();
    EXPECT_FALSE(scroll->superScreenWait());
}

TEST_F(SuperScrollTransitionTest, DestroyingTheScrollRejectsItsPendingPhase) {
    h.Tick();
    Promise<> entered = scroll->ScrollToTransition("attack", TransitionData{});
    h.RunFor(0.5);
    // Destroying the panel's object takes the scroll component with it, and the immediate form
    // lets the result be checked without another frame.
    Engine::DestroyImmediate(Parts().panel->gameObject());
    EXPECT_TRUE(RejectedWith<Engine::OperationCanceledException>(entered)) << Failure(entered);
}

TEST_F(SuperScrollTransitionTest, APhaseThatCannotRunIsRejectedAtOnce) {
    h.Tick();
    // No first phase: the animator is off and would never play the exit.
    EXPECT_TRUE(RejectedWith<Engine::InvalidOperationException>(scroll->ScrollToAttack()));
    // With the animator gone the next call passes its rectangle checks and fails at the animator.
    scroll->animator.Reset();
    EXPECT_TRUE(
        RejectedWith<Engine::NullReferenceError>(scroll->ScrollToTransition("attack", TransitionData{})));
    // The animator is required before the pets are looked up, so a rejected entry must not have
    // started their animation.
    EXPECT_TRUE(pets->entries.empty());
}

}  // namespace
}  // namespace Tovu::Transitions
