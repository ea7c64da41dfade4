/*
 * Drives a bet button built by BuildBetButton through presses, balance changes and spin flags,
 * then reads back the multiplier, label, super bet picture, ribbon and tooltip. The fixture holds
 * the variables the button shares with the slot in `wiring`, so a test can change the button's
 * surroundings without touching the controller. How a variable is written matters: assigning
 * `value` is silent and is seen when the controller next reads it, while SetAndNotify also runs
 * the handlers that refresh the button. Expected numbers all come from the four steps in kSteps,
 * with x5 as the first super bet.
 */
#include "slot/betmultiplier/BetMultiplierController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/scene/Destroy.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"
#include "slot/betmultiplier/BetButtonBuilder.h"

namespace Tovu::Slot {
namespace {

// (minSpins, multiplier): (0, 1), (0, 2), (200, 5), (500, 10); x5 and up are super bets.
constexpr const char* kSteps =
    R"({"superBetMultiplier": 5, "betSteps": [{"minSpins": 0, "betMultiplier": 1},
        {"minSpins": 0, "betMultiplier": 2}, {"minSpins": 200, "betMultiplier": 5},
        {"minSpins": 500, "betMultiplier": 10}]})";

class BetMultiplierControllerTest : public Engine::CanvasFixture {
protected:
    BetMultiplierControllerTest() {
        ::Tovu::Services::ServiceLocator::Current()->Register<::Tovu::Services::IConfigService>(remote);
        // The steps reach the button through the config service under this key, so they have to be
        // in place before Build wakes the component.
        remote->values["bet_steps"] = kSteps;
        wiring.betMaxStep = std::make_shared<Core::IntVar>(10);
        wiring.spinConfig = std::make_shared<User::SpinConfig>();
        wiring.betMultiplier = std::make_shared<Core::IntVar>(1);
        wiring.isSpinning = std::make_shared<Core::BoolVar>(false);
        wiring.autoSpin = std::make_shared<Core::BoolVar>(false);
        wiring.isSuperBetOn = std::make_shared<Core::BoolVar>(false);
        // The flag is read when the controller asks, not copied here, so a test can clear
        // sawMultiBetTip after construction.
        wiring.didSeeMultiBet = [this] { return sawMultiBetTip; };
    }

    // Writes the balance before the button exists, so the first refresh already sees it. A second
    // call overwrites `bet`, so tests that build again destroy the earlier button first.
    BetMultiplierController& Build(int balance) {
        wiring.spinConfig->value.balance = balance;
        bet = BuildBetButton(canvas->transform(), wiring);
        return *bet.controller;
    }
    // The multiplier after each of `presses` presses of the button.
    std::vector<int> Presses(int presses) {
        // Every press adds an entry, even one that had no effect: two presses on a disabled button
        // at x1 give {1, 1}.
        std::vector<int> seen;
        for (int i = 0; i < presses; ++i) {
            bet.button->Press();
            h.Tick();
            seen.push_back(wiring.betMultiplier->value);
        }
        return seen;
    }
    // Changes only the balance in a copy of the current spin data, then notifies. The notification
    // triggers the idle refresh even when the balance is the same as before.
    void SetBalance(int balance) {
        User::SpinData spins = wiring.spinConfig->value;
        spins.balance = balance;
        wiring.spinConfig->SetAndNotify(spins);
    }
    bool SuperBet() const { return wiring.isSuperBetOn->value; }
    bool TooltipShown() const { return bet.superBetTooltip->gameObject()->activeSelf(); }
    std::string TooltipText() const { return bet.superBetTooltip->uiText->text(); }
    bool RibbonShown() const { return bet.allWinsRibbon->gameObject()->activeSelf(); }

    Testing::TestLogCapture log;
    std::shared_ptr<Testing::ScriptedConfigService> remote =
        std::make_shared<Testing::ScriptedConfigService>();
    BetButtonWiring wiring;
    BetButton bet;
    bool sawMultiBetTip = true;
};

TEST_F(BetMultiplierControllerTest, PressesCycleTheStepsTheBalanceAndTheSuperBetAllow) {
    struct Case {
        int balance;
        bool superBet;
        int lastMaxBet;
        std::vector<int> presses;
    };
    // At balance 100, x5 fails because its minSpins of 200 is not below 100, so the highest
    // affordable step is x2: super bet stays off, lastMaxBet is 2 and the press after x2 wraps to
    // x1. At 600 the minSpins of 500 passes too, so the cycle reaches x10 and wraps after the last
    // step.
    for (const Case& c : {
             // x5 is at the super bet level, so it is not offered although the balance covers it.
             Case{100, false, 2, {2, 1, 2}},
             Case{600, true, 10, {2, 5, 10, 1}},
             // Cycling stops at lastMaxBet, whatever the steps' minSpins.
             Case{300, true, 5, {2, 5, 1}},
             // The multiplier must be within the balance.
             Case{1, false, 1, {1, 1}},
             Case{2, false, 2, {2, 1}},
         }) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        BetMultiplierController& controller = Build(c.balance);
        // The balance 100 case leaves the shared multiplier at x2, so finding 1 here in the next
        // case shows that building a button writes the variable rather than adopting its old
        // value.
        EXPECT_EQ(wiring.betMultiplier->value, 1) << "a new button starts at the first step";
        EXPECT_EQ(SuperBet(), c.superBet);
        EXPECT_EQ(controller.lastMaxBet, c.lastMaxBet);
        EXPECT_EQ(bet.superBetImage->activeSelf(), c.superBet);
        EXPECT_EQ(Presses(static_cast<int>(c.presses.size())), c.presses);
        Engine::Destroy(bet.button->gameObject());
        Engine::Destroy(bet.allWinsRibbon->gameObject());
        h.Tick();
        // The shared flag outlives the button, so it is put back to off before the next case
        // builds its own.
        wiring.isSuperBetOn->SetValue(false);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(BetMultiplierControllerTest, EachStepIsShownOnTheLabelAndTheRibbonShowsBetsAboveOne) {
    Build(600);
    EXPECT_EQ(bet.label->text, "bet##1");
    EXPECT_FALSE(RibbonShown());
    // A null ribbonText marks the step at which the ribbon is hidden; its text is then left
    // unchecked.
    struct Step {
        const char* label;
        bool ribbon;
        const char* ribbonText;
    };
    // Balance 600 makes all four steps reachable, so the fourth press wraps from x10 to x1 and
    // covers hiding the ribbon as well as showing it.
    for (const Step& s : {Step{"bet##2", true, "ALL WINS x2"}, Step{"bet##5", true, "ALL WINS x5"},
                          Step{"bet##10", true, "ALL WINS x10"}, Step{"bet##1", false, nullptr}}) {
        SCOPED_TRACE(s.label);
        Presses(1);
        h.RunFor(0.5);
        EXPECT_EQ(bet.label->text, s.label);
        EXPECT_EQ(RibbonShown(), s.ribbon);
        if (s.ribbonText != nullptr) {
            EXPECT_EQ(bet.allWinsRibbon->GetComponentInChildren<Engine::Text>()->text(), s.ribbonText);
        }
    }
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Warning).empty()) << "every trigger is one the animators know";
    EXPECT_TRUE(failures.empty());
}

// The refresh and a press both change the multiplier, but only the press may touch the ribbon;
// updating the ribbon from the refresh path would fail here.
TEST_F(BetMultiplierControllerTest, ARefreshLeavesTheRibbonAlone) {
    Build(600);
    Presses(1);
    ASSERT_TRUE(RibbonShown());
    SetBalance(1);  // idle: x2 is beyond the balance, so the choice drops to x1
    EXPECT_EQ(wiring.betMultiplier->value, 1);
    EXPECT_TRUE(RibbonShown()) << "only a press changes the ribbon";
}

TEST_F(BetMultiplierControllerTest, ACeilingOfOneHidesTheButtonAndKeepsTheFirstStep) {
    wiring.betMaxStep->value = 1;
    BetMultiplierController& controller = Build(600);
    auto* group = bet.button->GetComponent<Engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(SuperBet()) << "x1 is the highest step within the ceiling";
    EXPECT_EQ(Presses(2), (std::vector<int>{1, 1})) << "not clickable";
    // Calling the handler directly bypasses the disabled button, so this checks the step rule
    // itself: the next step, x2, is above the ceiling of 1 and the choice wraps to x1.
    controller.OnBetMultiplierPressed();
    EXPECT_EQ(wiring.betMultiplier->value, 1);

    wiring.betMaxStep->value = 2;
    // The ceiling was changed silently, so this notification with an unchanged balance is what
    // makes the controller read it again. With a ceiling of 2, x5 stays out of reach and the
    // presses alternate between x2 and x1.
    SetBalance(600);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->interactable());
    EXPECT_EQ(Presses(2), (std::vector<int>{2, 1}));
}

TEST_F(BetMultiplierControllerTest, TheHighestAffordableStep) {
    BetMultiplierController& controller = Build(0);
    struct Case {
        std::int64_t balance;
        int index;
    };
    // The pairs sit on both sides of each limit: 200 is not above the minSpins of 200 and stays at
    // index 1, while 201 reaches index 2. Balance 0 affords not even x1 and gets index 0 as the
    // fallback.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{200, 1}, Case{201, 2}, Case{500, 2},
                          Case{501, 3}, Case{100000, 3}}) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        EXPECT_EQ(controller.FindMaxStepIndex(c.balance), c.index)
            << "a step's minSpins must be below the balance; its multiplier may equal it";
    }
    wiring.betMaxStep->value = 5;
    EXPECT_EQ(controller.FindMaxStepIndex(100000), 2) << "the ceiling counts in multipliers";
    // x5 equals superBetMultiplier, so reaching the level exactly is enough; with the ceiling at 2
    // below, the highest step is x2 and the answer turns false.
    EXPECT_TRUE(controller.ShouldTurnOnSuperBet(100000));
    wiring.betMaxStep->value = 2;
    EXPECT_FALSE(controller.ShouldTurnOnSuperBet(100000));
}

TEST_F(BetMultiplierControllerTest, APressDuringAutoSpinOnlyStopsItAndAPressDuringASpinIsIgnored) {
    Build(600);
    Presses(1);
    std::vector<bool> autoSpinHeard;
    // Subscribed before auto-spin is switched on by a silent write, so the single `false` recorded
    // later can come only from the press. The subscription is declared after the vector and is
    // therefore destroyed before it.
    Engine::ScopedSubscription<bool> heard(wiring.autoSpin->Updated,
                                           [&](bool on) { autoSpinHeard.push_back(on); });
    wiring.autoSpin->value = true;
    EXPECT_EQ(Presses(1), std::vector<int>{2}) << "the step stays";
    EXPECT_FALSE(wiring.autoSpin->value);
    EXPECT_EQ(autoSpinHeard, std::vector<bool>{false});

    wiring.isSpinning->value = true;
    EXPECT_EQ(Presses(1), std::vector<int>{2});
    wiring.isSpinning->value = false;
    // x5 follows x2 directly, which shows that the two earlier presses neither advanced the step
    // nor were kept for later.
    EXPECT_EQ(Presses(1), std::vector<int>{5});
}

TEST_F(BetMultiplierControllerTest, ASpinThatTakesTheBalanceBelowTheChoiceDropsItWhenTheSlotGoesIdle) {
    Build(600);
    Presses(3);
    ASSERT_EQ(wiring.betMultiplier->value, 10);
    wiring.isSpinning->SetAndNotify(true);
    SetBalance(7);
    EXPECT_EQ(wiring.betMultiplier->value, 10) << "nothing changes while a spin runs";
    EXPECT_TRUE(SuperBet());
    // Going idle applies the balance of 7. Although 5 is within 7, the x5 step needs more than 200
    // spins, so the choice falls to x2; super bet goes off and lastMaxBet restarts at 2 instead of
    // keeping 10.
    wiring.isSpinning->SetAndNotify(false);
    EXPECT_EQ(wiring.betMultiplier->value, 2) << "the highest step the balance affords";
    EXPECT_FALSE(SuperBet());
    EXPECT_FALSE(bet.superBetImage->activeSelf());
    EXPECT_EQ(bet.controller->lastMaxBet, 2);

    // Under auto-spin the spin model alone does not refresh; the end of the spin does.
    wiring.autoSpin->value = true;
    SetBalance(1);
    EXPECT_EQ(wiring.betMultiplier->value, 2);
    // The flag is already false, yet notifying it again counts as the end of a spin and refreshes
    // even under auto-spin.
    wiring.isSpinning->SetAndNotify(false);
    EXPECT_EQ(wiring.betMultiplier->value, 1);
}

TEST_F(BetMultiplierControllerTest, SuperBetComesOnWhenTheIdleBalanceGrowsAndLastMaxBetOnlyGrowsThen) {
    BetMultiplierController& controller = Build(100);
    ASSERT_FALSE(SuperBet());
    SetBalance(300);
    EXPECT_TRUE(SuperBet());
    EXPECT_EQ(controller.lastMaxBet, 5);
    EXPECT_TRUE(bet.superBetImage->activeSelf());
    SetBalance(250);
    EXPECT_EQ(controller.lastMaxBet, 5);
    SetBalance(600);
    EXPECT_EQ(controller.lastMaxBet, 10);
    // Balance 300 affords only x5 by minSpins, but lastMaxBet keeps the 10 reached at 600. No
    // press was made, so the choice is still x1 and the balance never falls below it, which would
    // turn super bet off.
    SetBalance(300);
    EXPECT_EQ(controller.lastMaxBet, 10) << "it only grows while super bet stays on";
    EXPECT_TRUE(SuperBet());
}

TEST_F(BetMultiplierControllerTest, TheTooltipShowsLastMaxBetOnlyWhileSuperBetIsOnAndOnlyAfterTheTip) {
    Build(600);
    EXPECT_TRUE(TooltipShown());
    EXPECT_EQ(TooltipText(), "Super bet up to x10");
    h.RunFor(10.0);
    EXPECT_TRUE(TooltipShown()) << "it stays until a tap";
    Presses(1);
    EXPECT_FALSE(TooltipShown()) << "a press hides it at once";
    Engine::Destroy(bet.button->gameObject());
    h.Tick();

    Build(100);
    EXPECT_FALSE(TooltipShown()) << "super bet is off";
    Engine::Destroy(bet.button->gameObject());
    h.Tick();

    sawMultiBetTip = false;
    // Starting from off means that the `true` expected below was set by this build.
    wiring.isSuperBetOn->SetValue(false);
    Build(600);
    EXPECT_TRUE(SuperBet());
    EXPECT_FALSE(TooltipShown()) << "the multi-bet tip was not seen yet";
}

TEST_F(BetMultiplierControllerTest, TheTooltipLeavesWhenASpinStartsAndAfterThreeSecondsUnderAutoSpin) {
    Build(600);
    ASSERT_TRUE(TooltipShown());
    wiring.isSpinning->SetAndNotify(true);
    EXPECT_FALSE(TooltipShown());

    wiring.autoSpin->value = true;
    wiring.isSpinning->SetAndNotify(false);
    SetBalance(0);                           // ignored under auto-spin
    // At balance 0 even x1 is too much, so super bet goes off. It has to go off and come on again
    // for the tooltip to open anew, this time with auto-spin running.
    wiring.isSpinning->SetAndNotify(false);  // drops to x1, super bet off
    ASSERT_FALSE(SuperBet());
    SetBalance(600);
    wiring.isSpinning->SetAndNotify(false);
    ASSERT_TRUE(SuperBet());
    ASSERT_TRUE(TooltipShown());
    // Stops just short of the 3 second limit; the next 0.3 s brings the total to 3.2 s, leaving
    // 0.2 s for the fade.
    h.RunFor(2.9);
    EXPECT_TRUE(TooltipShown());
    h.RunFor(0.3);
    EXPECT_FALSE(TooltipShown()) << "gone after 3 s and its fade";
}

TEST_F(BetMultiplierControllerTest, ATapClosesTheTooltip) {
    Build(600);
    ASSERT_TRUE(TooltipShown());
    // The point lies away from the button: had the tap counted as a press, the multiplier would be
    // 2.
    Tap(Engine::Vec2(5, 5));
    EXPECT_FALSE(TooltipShown());
    EXPECT_EQ(wiring.betMultiplier->value, 1) << "a tap elsewhere is no press";
}

}  // namespace
}  // namespace Tovu::Slot
