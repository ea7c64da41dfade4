/*
 * Runs the controller inside a fully built bar with a real countdown service, advancing frames to
 * let refills come due. The tests follow one countdown from start to refill, then the cases that
 * end, keep or restart it: a full balance, a moved or missing refill time, disabling and
 * destruction. Most set the model's value before Build, which raises no notice, so the fixture's
 * notice counter starts at zero.
 */
#include "slot/spinbutton/SpinsController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "slot/spinbutton/SpinsBarTestSupport.h"

namespace Tovu::Slot {
namespace {

using namespace std::chrono_literals;
using Testing::SpinsBarTest;

// The refill is due after 2.5 s. The line drops the fraction, so it reads 00:02 at first and 00:00
// at 2 s, with half a second still to go.
TEST_F(SpinsBarTest, ACompletedCountdownAddsTheRefillOnceAndCountsToTheNext) {
    wiring.spinConfig->value = Spins(12, 20, 2500ms, 2, 60);
    const Engine::UtcTime due = *wiring.spinConfig->value.nextFillTime;
    Build();
    ASSERT_TRUE(controller->countDownTimerId.has_value());
    const std::string first = *controller->countDownTimerId;
    EXPECT_EQ(Subtitle()->text(), "+2 in 00:02");

    Seconds(2);
    EXPECT_EQ(wiring.spinConfig->value.balance, 12);
    EXPECT_EQ(Subtitle()->text(), "+2 in 00:00");
    // Now 5 s in, 2.5 s past the due time: 12 + 2 = 14.
    Seconds(3);
    EXPECT_EQ(wiring.spinConfig->value.balance, 14);
    EXPECT_EQ(modelNotices, 1) << "the refill step notifies once";
    EXPECT_EQ(wiring.spinConfig->value.nextFillTime, due + 60s);
    EXPECT_EQ(BarText()->text(), "14/20");
    ASSERT_TRUE(controller->countDownTimerId.has_value());
    EXPECT_NE(*controller->countDownTimerId, first) << "the next refill has its own countdown";
    EXPECT_EQ(timers->timersDictionary().size(), 1u);
    EXPECT_TRUE(SubtitleShown());

    // The next refill is 60 s after the first due time, so about 57 s remain and these 20 s must
    // add nothing.
    Seconds(20);
    EXPECT_EQ(wiring.spinConfig->value.balance, 14) << "the refill is added exactly once";
    EXPECT_EQ(modelNotices, 1);
    EXPECT_TRUE(log.Console(Engine::LogType::Error).empty());
}

// 19 + 5 would be 24; the model stops at 20 and drops its refill time, which leaves nothing to
// count to.
TEST_F(SpinsBarTest, ARefillThatFillsTheBalanceEndsTheCountdownAndTheLine) {
    wiring.spinConfig->value = Spins(19, 20, 1500ms, 5);
    Build();
    ASSERT_TRUE(SubtitleShown());
    Seconds(4);
    EXPECT_EQ(wiring.spinConfig->value.balance, 20) << "capped at the maximum";
    EXPECT_FALSE(wiring.spinConfig->value.nextFillTime.has_value());
    EXPECT_FALSE(controller->countDownTimerId.has_value());
    EXPECT_TRUE(timers->timersDictionary().empty());
    EXPECT_FALSE(SubtitleShown());
    EXPECT_EQ(BarText()->text(), "20/20");
}

TEST_F(SpinsBarTest, ARunningCountdownKeepsItsOldTimeAndThenCountsToTheNewOne) {
    wiring.spinConfig->value = Spins(12, 20, 1500ms);
    Build();
    const std::string first = controller->countDownTimerId.value();
    // A reply moves the refill further away while the countdown runs.
    wiring.spinConfig->SetAndNotify(Spins(12, 20, 30s));
    EXPECT_EQ(controller->countDownTimerId, first);
    // Drops the notice raised by the reply above, so the later counts cover the local refill
    // alone.
    modelNotices = 0;

    // The first countdown ends at 1.5 s, while the moved refill is still over 28 s away. Nothing
    // is added, but a new countdown with a new id must start.
    Seconds(4);
    EXPECT_EQ(wiring.spinConfig->value.balance, 12) << "the old time came, the refill's did not";
    EXPECT_EQ(modelNotices, 0);
    ASSERT_TRUE(controller->countDownTimerId.has_value());
    EXPECT_NE(*controller->countDownTimerId, first);

    // 34 s in all: past the refill at 30 s, and well short of another one 60 s later.
    Seconds(30);
    EXPECT_EQ(wiring.spinConfig->value.balance, 13);
    EXPECT_EQ(modelNotices, 1);
}

TEST_F(SpinsBarTest, NoRefillTimeCancelsTheCountdown) {
    wiring.spinConfig->value = Spins(12, 20, 30s);
    Build();
    ASSERT_TRUE(controller->countDownTimerId.has_value());
    // Without its third argument Spins leaves the refill time unset.
    wiring.spinConfig->SetAndNotify(Spins(12, 20));
    EXPECT_FALSE(controller->countDownTimerId.has_value());
    EXPECT_TRUE(timers->timersDictionary().empty());
}

TEST_F(SpinsBarTest, DisablingCancelsTheCountdownAndEnablingShowsTheModelUnlessASpinRuns) {
    wiring.spinConfig->value = Spins(12, 20, 30s);
    Build();
    controller->set_enabled(false);
    EXPECT_FALSE(controller->countDownTimerId.has_value());
    EXPECT_TRUE(timers->timersDictionary().empty());

    // The bar hears the model from waking to destruction, enabled or not.
    wiring.spinConfig->SetAndNotify(Spins(11, 20, 30s));
    EXPECT_EQ(BarText()->text(), "11/20");
    // The notice above started a countdown even though the controller is disabled. It is cancelled
    // here so that the check after enabling proves that OnEnable starts one.
    controller->CancelTimer();

    wiring.isSpinning->value = true;
    // Assigned without a notice, so enabling is the one way this balance can reach the bar.
    wiring.spinConfig->value = Spins(10, 20, 30s);
    controller->set_enabled(true);
    EXPECT_EQ(BarText()->text(), "11/20") << "a spin runs: the bar keeps what it shows";
    EXPECT_TRUE(controller->countDownTimerId.has_value()) << "but the countdown runs again";

    // The spinning flag is read in OnEnable, so clearing it takes another disable and enable to
    // show the 10.
    controller->set_enabled(false);
    wiring.isSpinning->value = false;
    controller->set_enabled(true);
    EXPECT_EQ(BarText()->text(), "10/20");
}

TEST_F(SpinsBarTest, DestroyingTheBarLetsGoOfTheModelAndTheCountdown) {
    wiring.spinConfig->value = Spins(12, 20, 30s);
    Build();
    // Disabled first, so the countdown started by the next notice has to be cancelled by OnDestroy
    // and not by OnDisable.
    controller->set_enabled(false);
    wiring.spinConfig->SetAndNotify(Spins(12, 20, 40s));
    ASSERT_EQ(timers->timersDictionary().size(), 1u) << "a notice while disabled starts one";
    Engine::DestroyImmediate(controller->gameObject());
    EXPECT_TRUE(timers->timersDictionary().empty());
    EXPECT_EQ(wiring.spinConfig->Updated.Count(), 1u) << "only the test's own counter is left";
}

// Calls the controller directly, past the channel, so this covers the text and the activation but
// not the animation trigger.
TEST_F(SpinsBarTest, ShieldExtraSpinsShowInTheAnnouncement) {
    Build();
    controller->OnShieldExtraSpins("+2");
    Engine::GameObject* extra = view->extraSpins.Get();
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(extra->GetComponent<Engine::Text>()->text(), "+2");
}

}  // namespace
}  // namespace Tovu::Slot
