/*
 * Plays both sides of the button: taps, holds and scripted presses on one, finished and follow-on
 * spins on the other. `requests` counts what the controller asks for and `spins` what starts, so
 * the two part when a request comes while a spin runs. Timing matters throughout: a press requests
 * its spin on the way down, before a hold can become a long press, so a hold that unlocks
 * auto-spin has already started a spin.
 */
#include "slot/spinbutton/SpinButtonController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "slot/spinbutton/SpinButtonTestSupport.h"

namespace Tovu::Slot {
namespace {

using State = UI::LongPressButton::State;
using Testing::SpinButtonTest;

// Compared as a whole list, so an extra sound fails as well as a missing one.
const std::vector<std::string> kOneClick{"reels_spin_button"};

TEST_F(SpinButtonTest, ATapRequestsOneSpinWithTheButtonSound) {
    Build();
    Tap();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(sound->played, kOneClick);
    EXPECT_FALSE(wiring.autoSpin->value);
    EXPECT_EQ(Button()->state, State::Idle);
}

TEST_F(SpinButtonTest, HoldingTurnsAutoSpinOnSilentlyAndTheSlotRefusesTheSecondRequest) {
    Build();
    Down();
    ASSERT_EQ(spins, 1) << "the press itself spins";
    // One frame short of the threshold nothing changes; the single frame after it switches
    // auto-spin on, which pins the limit exactly.
    Hold(kThresholdFrames - 1);
    EXPECT_FALSE(wiring.autoSpin->value);
    Hold(1);
    EXPECT_TRUE(wiring.autoSpin->value);
    EXPECT_EQ(autoSpinNotices, 0);
    EXPECT_EQ(requests, 2) << "the long press asks for a spin too";
    EXPECT_EQ(spins, 1) << "but the press's spin is still running: it becomes the run's first";
    EXPECT_EQ(sound->played, kOneClick);
    Up();
    EXPECT_EQ(Button()->state, State::LongPressed);
    EXPECT_TRUE(wiring.autoSpin->value);
}

TEST_F(SpinButtonTest, HoldingWhileAutoSpinIsLockedNeverTurnsItOn) {
    wiring.autoSpinUnlocked->value = false;
    Build();
    EXPECT_FALSE(Button()->AllowLongPress());
    Down();
    // Three times the threshold, so the hold would surely count as long if it were allowed.
    Hold(3 * kThresholdFrames);
    Up();
    EXPECT_FALSE(wiring.autoSpin->value);
    // The one request is the press's own, made on the way down.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(Button()->state, State::Idle);
}

TEST_F(SpinButtonTest, TheButtonRestsDuringASpinAndStaysPressableThroughAnAutoSpinRun) {
    Build();
    EXPECT_TRUE(Button()->interactable());
    Tap();
    EXPECT_FALSE(Button()->interactable()) << "a single spin runs";
    FinishSpin();
    EXPECT_TRUE(Button()->interactable());

    Down();
    Hold(kThresholdFrames);
    Up();
    ASSERT_TRUE(wiring.autoSpin->value);
    // RefreshState last ran when the spin began, with auto-spin still off, and made the button
    // rest; the silent write has not run it again.
    EXPECT_FALSE(Button()->interactable()) << "the run's first spin: the flag changed without a notice";
    // The finish notifies through isSpinning, and RefreshState now finds auto-spin on.
    FinishSpin();
    EXPECT_TRUE(Button()->interactable());
    NextAutoSpin();
    EXPECT_TRUE(Button()->interactable()) << "from the first finish on a press can end the run";

    const int before = requests;
    Tap();
    EXPECT_FALSE(wiring.autoSpin->value);
    EXPECT_EQ(autoSpinNotices, 0);
    EXPECT_EQ(requests, before) << "ending auto-spin asks for nothing";
    // Two sounds for three presses: the first tap and the press that began the hold. The tap that
    // ended the run is silent.
    EXPECT_EQ(sound->played, (std::vector<std::string>{"reels_spin_button", "reels_spin_button"}));
    EXPECT_EQ(Button()->state, State::Idle);
    FinishSpin();
    EXPECT_TRUE(Button()->interactable());
}

TEST_F(SpinButtonTest, AScriptedPressByNameSpinsOnce) {
    Build();
    // A failed ASSERT returns from the lambda only, so it skips the press but not the rest of the
    // test.
    auto press = [] {
        Engine::GameObject* object = Engine::GameObject::Find(SpinButtonNames::Button);
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable());
        button->Press();
    };
    press();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(spins, 1);
    EXPECT_FALSE(
        Engine::GameObject::Find(SpinButtonNames::Button)->GetComponent<Engine::Button>()->interactable())
        << "a script waits while the spin runs";
    FinishSpin();
    press();
    EXPECT_EQ(spins, 2);
    EXPECT_FALSE(wiring.autoSpin->value);
}

TEST_F(SpinButtonTest, WakingTurnsAutoSpinOffWithoutANotice) {
    // Written straight to the field, so this line sends no notice and one counted below would come
    // from waking.
    wiring.autoSpin->value = true;
    Build();
    EXPECT_FALSE(wiring.autoSpin->value);
    EXPECT_EQ(autoSpinNotices, 0);
}

TEST_F(SpinButtonTest, EachEnableMakesANewButtonAndEachDisableDestroysIt) {
    Build();
    // A baseline, so other listeners on the flag do not matter: only the controller's one
    // subscription should go and come back.
    const std::size_t spinningHeard = wiring.isSpinning->Updated.Count();
    const Engine::Ref<UI::LongPressButton> first(Button());
    EXPECT_EQ(first->transform()->parent(), controller->transform());

    controller->gameObject()->SetActive(false);
    EXPECT_EQ(controller->longPressButton.Raw(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find(SpinButtonNames::Button), nullptr);
    EXPECT_EQ(wiring.isSpinning->Updated.Count(), spinningHeard - 1);
    h.Tick();
    EXPECT_FALSE(first.IsAlive());

    controller->gameObject()->SetActive(true);
    ASSERT_NE(Button(), nullptr);
    EXPECT_NE(Engine::GameObject::Find(SpinButtonNames::Button), nullptr);
    EXPECT_EQ(wiring.isSpinning->Updated.Count(), spinningHeard);
    Tap();
    EXPECT_EQ(spins, 1);
}

TEST_F(SpinButtonTest, AScreenThatComesBackDuringAutoSpinShowsTheAutoLook) {
    Build();
    Down();
    Hold(kThresholdFrames);
    Up();
    FinishSpin();
    NextAutoSpin();
    controller->gameObject()->SetActive(false);
    // Waking does not happen again here, so the flag is still on; OnEnable makes a new button and
    // shows it from that flag.
    controller->gameObject()->SetActive(true);
    EXPECT_TRUE(Button()->interactable());
    h.RunFrames(7);
    EXPECT_EQ(Button()->state, State::LongPressed);
    Tap();
    EXPECT_FALSE(wiring.autoSpin->value) << "the next press ends the run";
}

TEST_F(SpinButtonTest, AutoSpinEndedElsewhereLeavesTheButtonLookingBackButLongPressed) {
    Build();
    Down();
    Hold(kThresholdFrames);
    Up();
    FinishSpin();
    // The slot stops the run (out of spins) and says so.
    wiring.autoSpin->SetAndNotify(false);
    // The notice ran RefreshState, whose reset sets the trigger but leaves the state as it was.
    EXPECT_TRUE(Button()->animator->IsTriggerSet(UI::LongPressButton::backUpTrigger));
    EXPECT_EQ(Button()->state, State::LongPressed);
    const int before = requests;
    Tap();
    EXPECT_EQ(requests, before) << "its next press only leaves the long-pressed state";
    EXPECT_EQ(Button()->state, State::Idle);
    // From Idle a tap is an ordinary press again, so requests rise by exactly one.
    Tap();
    EXPECT_EQ(requests, before + 1);
}

}  // namespace
}  // namespace Tovu::Slot
