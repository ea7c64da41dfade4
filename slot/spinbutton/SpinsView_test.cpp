/*
 * Checks the spin bar from outside: records and messages go in through the wired spin config and
 * event channel, and the tests read back the texts, percentage, fill, animator trigger and active
 * objects. Whatever must exist at start-up is set before Build; later records go through
 * SetAndNotify, and Seconds advances time for effects that run over several frames. One test calls
 * the view directly to reach a refill time that already lies in the past.
 */
#include "slot/spinbutton/SpinsView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/views/NumberRunner.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "slot/spinbutton/SpinsBarTestSupport.h"

namespace Tovu::Slot {
namespace {

using namespace std::chrono_literals;
using Testing::SpinsBarTest;

TEST_F(SpinsBarTest, TheBarNeverShowsMoreThanTheMaximumWhileThePercentageGoesPastIt) {
    struct Case {
        int balance;
        int max;
        const char* text;
        int percent;
    };
    // Text and percentage part ways above the maximum: 40 of 20 reads "20/20" but gives 200. 1 of
    // 3 gives a whole 33, and a maximum of 0 must give 0 instead of dividing by it.
    const Case cases[] = {
        {12, 20, "12/20", 60},   {25, 20, "20/20", 125}, {20, 20, "20/20", 100}, {0, 20, "0/20", 0},
        {29, 100, "29/100", 29}, {1, 3, "1/3", 33},      {40, 20, "20/20", 200}, {0, 0, "0/0", 0},
    };
    Build();
    for (const Case& c : cases) {
        wiring.spinConfig->SetAndNotify(Spins(c.balance, c.max));
        EXPECT_EQ(BarText()->text(), c.text) << c.balance << " of " << c.max;
        EXPECT_EQ(Percent(), c.percent) << c.balance << " of " << c.max;
    }
    // The percentage has no listener, so whatever draws it must read the value itself and cannot
    // wait for a change event.
    EXPECT_TRUE(view->spinFillPercent->Updated.Empty());
}

TEST_F(SpinsBarTest, TheFillBarFollowsThePercentage) {
    // Set without notifying and before Build, so the bar has to pick up the record on its own at
    // start.
    wiring.spinConfig->value = Spins(10, 20);
    Build();
    Seconds(2);
    auto* fill = Engine::GameObject::Find(SpinsBarNames::Fill)->GetComponent<Engine::Image>();
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
}

TEST_F(SpinsBarTest, ExtraSpinsRunUpInTheSubtitle) {
    Build();
    wiring.spinConfig->SetAndNotify(Spins(25, 20));
    EXPECT_TRUE(SubtitleShown());
    // The number needs time to run up; it ends at 25 - 20 = 5.
    Seconds(1);
    EXPECT_EQ(Subtitle()->text(), "+5 bonus");
    EXPECT_EQ(Subtitle()->GetComponent<UI::NumberRunner>()->Value(), 5);
}

TEST_F(SpinsBarTest, WithoutItsTextTheExtraSpinsKeepTheBuiltInFormat) {
    // Cleared before Build, so the format lookup finds no text from the start.
    wiring.texts->Clear();
    Build();
    wiring.spinConfig->SetAndNotify(Spins(23, 20));
    Seconds(1);
    EXPECT_EQ(Subtitle()->text(), "+3 EXTRA SPINS");
}

TEST_F(SpinsBarTest, AFullBalanceAndABalanceWithoutRefillShowNoSubtitle) {
    Build();
    EXPECT_FALSE(SubtitleShown()) << "nothing shown yet";
    wiring.spinConfig->SetAndNotify(Spins(25, 20));
    ASSERT_TRUE(SubtitleShown());
    // Going from a shown line to a full balance proves that the line is actively hidden, not just
    // never shown.
    wiring.spinConfig->SetAndNotify(Spins(20, 20));
    EXPECT_FALSE(SubtitleShown());
    // Below the maximum but with no refill time given, so there is nothing to count down to.
    wiring.spinConfig->SetAndNotify(Spins(12, 20));
    EXPECT_FALSE(SubtitleShown());
}

TEST_F(SpinsBarTest, BelowTheMaximumWithARefillTheSubtitleCountsDown) {
    Build();
    // The extra half second keeps the checks away from a second boundary: 90.5 s reads 01:30, and
    // one second later 89.5 s reads 01:29.
    wiring.spinConfig->SetAndNotify(Spins(12, 20, 90500ms, 3));
    EXPECT_TRUE(SubtitleShown());
    EXPECT_EQ(Subtitle()->text(), "+3 in 01:30");
    Seconds(1);
    EXPECT_EQ(Subtitle()->text(), "+3 in 01:29");
    EXPECT_TRUE(log.Console(Engine::LogType::Error).empty());
}

TEST_F(SpinsBarTest, ARefillTimeAlreadyPastShowsZero) {
    Build();
    User::SpinData spins = Spins(12, 20, 5s);
    *spins.nextFillTime -= 10s;
    // The refill time is now about 5 s in the past (5 - 10), which must be cut off at zero and not
    // shown as negative.
    view->UpdateCountdown(spins);
    EXPECT_EQ(Subtitle()->text(), "+1 in 00:00");
}

TEST_F(SpinsBarTest, ARiseBelowTheMaximumPlaysTheTrigger) {
    wiring.spinConfig->value = Spins(10);
    Build();
    ASSERT_EQ(view->cachedSpinData->balance, 10) << "the first record only sets the start";
    view->trigger = SpinsBarNames::ExtraSpinsTrigger;  // any trigger of the bar's animator
    Engine::Animator* animator = view->animator.Get();
    struct Step {
        int balance;
        bool plays;
    };
    // Rises below the maximum play; falls and rises to the maximum or above do not.
    const Step steps[] = {{12, true}, {11, false}, {20, false}, {25, false}, {15, false}, {19, true}};
    for (const Step& s : steps) {
        // A trigger can stay set from the step before, so it is cleared first; otherwise a step
        // that must not play could look as if it did.
        animator->ResetTrigger(view->trigger);
        // Each balance is compared with the one before: 10 to 12 and 15 to 19 play, while 11 to 20
        // is a rise that reaches the maximum and does not.
        wiring.spinConfig->SetAndNotify(Spins(s.balance));
        EXPECT_EQ(animator->IsTriggerSet(view->trigger), s.plays) << s.balance;
    }
}

TEST_F(SpinsBarTest, TheExtraSpinsChannelShowsItsMessageForAWhile) {
    Build();
    Engine::GameObject* extra = view->extraSpins.Get();
    ASSERT_FALSE(extra->activeSelf());
    wiring.extraSpinsEvent->Raise("+3");
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(extra->GetComponent<Engine::Text>()->text(), "+3");
    Seconds(1);
    EXPECT_TRUE(extra->activeSelf());
    // Still shown after one second and gone after three in total, so the test leaves the exact
    // duration open.
    Seconds(2);
    EXPECT_FALSE(extra->activeSelf()) << "the announcement is over";

    // A number on the same channel must be ignored without a reported failure.
    wiring.extraSpinsEvent->Raise(7);
    EXPECT_FALSE(extra->activeSelf()) << "only a text is a message";
    EXPECT_TRUE(failures.empty()) << failures.front();
}

}  // namespace
}  // namespace Tovu::Slot
