// The loot screens' flow against scripted replies: the summary choice, the coins' time scale and game time,
// super loot's repeated spins, the failures the screen recovers from and those that end it.
#include "covel/loot/LootController.h"

#include <gtest/gtest.h>

#include "core/logger/TovuException.h"
#include "covel/loot/LootBottomBarView.h"
#include "covel/loot/LootScreenTestSupport.h"
#include "covel/loot/LootWheelAnimation.h"
#include "covel/loot/SuperLootBottomBarView.h"
#include "covel/loot/SuperLootController.h"
#include "engine/base/Exception.h"

namespace Tovu::Covel::Testing {
namespace {

using Summary = LootController::SummaryPopup;

// Turns a rejection into text, both for printing when an assertion fails and for searching for an
// expected fragment.
std::string Message(const std::exception_ptr& e) {
    return Engine::DescribeException(e);
}

TEST(LootSummaryChoice, BlockedThenSuperThenPerfectThenRegular) {
    struct Case {
        const char* name;
        const char* type;
        bool perfect;
        bool blocked;
        Summary popup;
    };
    // The first two rows also fit choices further down the order, which is what proves the
    // precedence. The first is blocked, super and perfect at once and must still give Block; the
    // second is super and perfect and must give Super.
    const Case cases[] = {
        {"a blocked super loot", "superLoot", true, true, Summary::Block},
        {"a perfect super loot", "superLoot", true, false, Summary::Super},
        {"a perfect loot", "loot", true, false, Summary::Perfect},
        {"a loot", "loot", false, false, Summary::Regular},
    };
    for (const Case& c : cases) {
        const LootPopupData data(c.type, 10, 10, 1, c.perfect, "Robin", c.blocked, true);
        EXPECT_EQ(LootController::ChooseSummaryPopup(data), c.popup) << c.name;
    }
}

// Adds shortcuts to the bar and the wheel, and splits a spin in two: SpinTo stops as the coins
// start, and PlayOut goes on from there until the screen wants the player again or has finished.
class LootControllerTest : public LootScreenTest {
protected:
    LootBottomBarView* Bar() const { return Screen()->lootBottomBarView.Get(); }
    Engine::Animator* WheelAnimator() const { return Bar()->wheelAnimator->animator.Get(); }
    // Gives "-" on an ordinary screen, so that it can't be mistaken for the empty text a super
    // screen shows when no spin is left.
    std::string SuperCount() const {
        auto* screen = dynamic_cast<SuperLootController*>(Screen());
        return screen != nullptr ? screen->superLootBottomBarView->superLootSpinCount->text() : "-";
    }
    // Presses spin, answers, and plays until the coins start (the time scale rises).
    void SpinTo(int index, int spinsLeft, std::int64_t amount, bool blocked = false) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(SpinEnabled());
        Press(LootScreenNames::SpinButton);
        AnswerLoot(index, spinsLeft, amount, blocked);
        // A time scale other than 1 is the sign that the coins have started. The wheel takes 0.633
        // + 1.383 = 2.016 seconds to start and stop, so a limit of 3 leaves room.
        ASSERT_TRUE(h.RunUntil([] { return Engine::Time::timeScale() != 1; }, 3));
    }
    // Plays until the button is back (another spin) or a popup shows or the run ends.
    bool PlayOut(double seconds = 10) {
        // Gives false when the time runs out first. Call it while the button is off, because an
        // enabled button already meets the condition.
        return h.RunUntil([&] { return SpinEnabled() || popups->TopPopup() != nullptr || !run.IsPending(); },
                          seconds);
    }
};

TEST_F(LootControllerTest, ALootShowsTheRegularSummaryAndResolvesWithTheClaimedRewards) {
    Open(Action());
    h.Tick();
    ASSERT_TRUE(SpinEnabled());
    Press(LootScreenNames::SpinButton);
    EXPECT_FALSE(SpinEnabled());
    EXPECT_EQ(Requests("/loot"), 1u);
    AnswerLoot(2, 0, 700);
    ASSERT_TRUE(RunUntilPopup());
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<RegularLootSummaryPopup>().fullName);
    EXPECT_EQ(Bar()->lootSum->Value(), 700) << "the coins reached the loot sum";
    EXPECT_FALSE(Bar()->gameObject()->activeSelf()) << "the bars hide under the summary";
    EXPECT_TRUE(WheelAnimator()->GetCurrentAnimatorStateInfo(0).IsName("rest"));
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    // The brag button of the summary brags about the raid.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // The popup can be on top before its brag button exists and is active, so both are
            // awaited. The null test has to come first, as the button is looked up by name again
            // on each try.
            return ButtonNamed(LootPopupNames::BragButton) != nullptr &&
                   ButtonNamed(LootPopupNames::BragButton)->gameObject()->activeInHierarchy();
        },
        5));
    Press(LootPopupNames::BragButton);
    ASSERT_EQ(brag->loots.size(), 1u);
    EXPECT_EQ(brag->loots[0], std::make_pair(std::string("Raider"), std::string(kTarget)));

    // The run stays pending as long as the summary is open, so its result is read only after the
    // popup has been dealt with.
    Collect();
    ASSERT_TRUE(run.IsResolved()) << Message(run.error());
    ASSERT_EQ(run.value().size(), 1u);
    EXPECT_EQ(run.value()[0].reward->quantity, 700);
    const auto names = EventNames();
    // Looks for each name anywhere in the list, so other events and their order don't matter here.
    for (const char* event : {"loot_spin_pressed", "loot_spin_result", "loot_completed"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), event), names.end()) << event;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LootControllerTest, APerfectLootOpensThePerfectSummary) {
    Open(Action());
    h.Tick();
    Press(LootScreenNames::SpinButton);
    // The last two arguments are the blocked and perfect flags: an ordinary loot that is perfect
    // and not blocked.
    AnswerLoot(3, 0, 900, false, true);
    ASSERT_TRUE(RunUntilPopup());
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<PerfectLootSummaryPopup>().fullName);
}

TEST_F(LootControllerTest, TheCoinsRunFasterForTheirGameTimeAndTheTimeScaleComesBack) {
    struct Case {
        const char* type;
        float scale;
        double gameSeconds;
    };
    // The durations are in game time, so the raised scale shortens them on the clock: 3.9 / 1.2 is
    // 3.25 real seconds for a loot, and 3.977 / 1.4 is about 2.84 for a super loot.
    for (const Case& c : {Case{"loot", 1.2f, 3.9}, Case{"superLoot", 1.4f, 3.977}}) {
        SCOPED_TRACE(c.type);
        Open(Action(c.type, 1, 1));
        h.Tick();
        Press(LootScreenNames::SpinButton);
        AnswerLoot(1, 0, 100);
        // Taken with the reply already in, so the wheel's start and stop, 2.016 seconds together,
        // both still lie ahead. Unscaled time keeps the measure independent of the scale that is
        // about to change.
        const double stopAt = Engine::Time::unscaledTime();
        ASSERT_TRUE(h.RunUntil([] { return Engine::Time::timeScale() != 1; }, 3));
        EXPECT_NEAR(Engine::Time::unscaledTime() - stopAt, 0.633 + 1.383, 2 * Engine::EngineHarness::kFrame)
            << "the coins start once the wheel has started and stopped";
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.scale);
        const double start = Engine::Time::time();
        const double realStart = Engine::Time::unscaledTime();
        // The bound of 10 game seconds makes a scale that is never put back fail the checks below
        // instead of hanging the test.
        while (Engine::Time::timeScale() != 1 && Engine::Time::time() - start < 10) {
            EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.scale);
            h.Tick();
        }
        // One frame moves game time by the scale times the frame's length, so the tolerance is
        // scaled here, while the real-time check below allows a plain frame.
        EXPECT_NEAR(Engine::Time::time() - start, c.gameSeconds,
                    c.scale * Engine::EngineHarness::kFrame + 1e-3);
        EXPECT_NEAR(Engine::Time::unscaledTime() - realStart, c.gameSeconds / c.scale,
                    Engine::EngineHarness::kFrame + 1e-3);
        EXPECT_EQ(Engine::Time::timeScale(), 1);
        ASSERT_TRUE(RunUntilPopup());
        Collect();
        ASSERT_TRUE(run.IsResolved());
        // The next case opens its own screen, so this one is disposed of and given a tick to go
        // away first.
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootControllerTest, DestroyingTheScreenDuringTheCoinsPutsTheTimeScaleBack) {
    Open(Action());
    h.Tick();
    SpinTo(0, 0, 100);
    ASSERT_FLOAT_EQ(Engine::Time::timeScale(), 1.2f);
    // The coins are still flying and their wait is unfinished, so the scale can only come back
    // through the screen's destruction.
    container->Dispose();
    h.Tick();
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(run.IsRejected()) << "whoever waits on the raid goes on";
}

TEST_F(LootControllerTest, ABlockedLootShowsTheDefenderAndTheBlockSummary) {
    Open(Action());
    h.Tick();
    SpinTo(1, 0, 25, true);
    EXPECT_TRUE(sound->Played(LootController::kBearBlockSound));
    ASSERT_TRUE(Screen()->defenderAnimator);
    // Just past the defender's enter delay, which DefaultLootAnimationData sets to 0.3; before
    // that the animator still rests in its waiting state.
    h.RunFor(0.35);
    EXPECT_FALSE(Screen()->defenderAnimator->GetCurrentAnimatorStateInfo(0).IsName("waiting"))
        << "the defender raises its shield after its delay";
    ASSERT_TRUE(RunUntilPopup());
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<BlockLootSummaryPopup>().fullName);
}

TEST_F(LootControllerTest, ABlockedSuperLootEndsAfterThatSpinWhateverSpinsAreLeft) {
    Open(Action("superLoot", 1, 3));
    h.Tick();
    EXPECT_EQ(SuperCount(), "+3");
    // The reply says two spins are left, yet the block has to end the loot all the same.
    SpinTo(2, 2, 40, true);
    ASSERT_TRUE(PlayOut());
    // PlayOut also stops at an enabled button, so this check is what tells a finished loot from an
    // offer of another spin.
    EXPECT_FALSE(SpinEnabled());
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<BlockLootSummaryPopup>().fullName);
    Collect();
    EXPECT_TRUE(run.IsResolved()) << Message(run.error());
}

TEST_F(LootControllerTest, ASuperLootSpinsUntilNoneIsLeftAndSumsEverySpin) {
    Open(Action("superLoot", 2, 3));
    h.Tick();
    EXPECT_EQ(SuperCount(), "+3");
    struct Spin {
        int index;
        int left;
        std::int64_t amount;
        const char* count;
    };
    // Each row is one spin: the segment it stops on, the spins left after it, its gold, and the
    // count shown once the button is pressed. The loot sum should read 100, then 350, then 400.
    const Spin spins[] = {{2, 2, 100, "+2"}, {0, 1, 250, "+1"}, {3, 0, 50, ""}};
    std::int64_t sum = 0;
    // Segment the wheel rests on before the press. It begins at 0 and then follows the results 2
    // and 0, so the expected triggers are spin_0, spin_2 and spin_0.
    int rest = 0;
    for (const Spin& s : spins) {
        SCOPED_TRACE(s.index);
        ASSERT_TRUE(SpinEnabled());
        Press(LootScreenNames::SpinButton);
        EXPECT_EQ(SuperCount(), s.count) << "the count drops on the press";
        EXPECT_TRUE(WheelAnimator()->IsTriggerSet("spin_" + std::to_string(rest)))
            << "the wheel starts from the segment of the previous result";
        AnswerLoot(s.index, s.left, s.amount);
        ASSERT_TRUE(h.RunUntil([] { return Engine::Time::timeScale() != 1; }, 3));
        ASSERT_TRUE(PlayOut());
        sum += s.amount;
        EXPECT_EQ(Bar()->lootSum->Value(), sum);
        rest = s.index;
        if (s.left > 0) {
            EXPECT_EQ(popups->TopPopup(), nullptr) << "spins are left: no summary yet";
            EXPECT_TRUE(run.IsPending());
        }
    }
    EXPECT_EQ(TopPopupType(), UI::PopupType::Of<SuperLootSummaryPopup>().fullName);
    // One request for each press: a super loot asks the server anew for every spin.
    EXPECT_EQ(Requests("/loot"), 3u);
    Collect();
    ASSERT_TRUE(run.IsResolved()) << Message(run.error());
}

TEST_F(LootControllerTest, ALostConnectionLetsThePlayerSpinAgainAndGivesTheSpinBack) {
    Open(Action("superLoot", 1, 2));
    h.Tick();
    Press(LootScreenNames::SpinButton);
    EXPECT_EQ(SuperCount(), "+1");
    // No reply arrives at all, so the count taken down on the press, from +2 to +1, has to go back
    // up to +2.
    f.Fail("/loot", Engine::HttpFailure::Network);
    h.Tick();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::None);
    EXPECT_TRUE(Engine::IsException<Services::API::ConnectionLostException>(errors[0].exception));
    EXPECT_TRUE(SpinEnabled());
    EXPECT_EQ(SuperCount(), "+2") << "the spin that was never played is the player's still";
    EXPECT_TRUE(run.IsPending());

    h.RunFor(1.5);  // the wheel comes to rest on some segment
    Press(LootScreenNames::SpinButton);
    // The count covers the whole test: the request that failed and the new one.
    EXPECT_EQ(Requests("/loot"), 2u) << "the next press asks again";
    EXPECT_EQ(SuperCount(), "+1");
}

TEST_F(LootControllerTest, AStoryReplayPlaysTheRaidWithoutCountingIt) {
    Open(Action());
    h.Tick();
    Screen()->AnimateLootStory(true);
    EXPECT_TRUE(Screen()->isAnimatingStory);
    EXPECT_TRUE(WheelAnimator()->IsTriggerSet("spin_0"));
    // A replay raises the scale at once, whereas a real spin does so only after the wheel has
    // stopped.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.2f);
    EXPECT_EQ(Requests("/loot"), 0u) << "a replay asks the server nothing";
    // The two waits bracket the moment the defender appears: absent after 1.3, present after 1.5.
    // The wheel's stop time of 1.383 lies between them.
    h.RunFor(1.3);
    EXPECT_FALSE(Screen()->defenderAnimator) << "the defender comes once the wheel would have stopped";
    h.RunFor(0.2);
    EXPECT_TRUE(Screen()->defenderAnimator);
    ASSERT_TRUE(h.RunUntil([] { return Engine::Time::timeScale() == 1; }, 5));
    // Leaves time after the scale is back for late coins to land, so that a sum of 0 really means
    // they added nothing.
    h.RunFor(1);
    EXPECT_EQ(Bar()->lootSum->Value(), 0) << "the replay's coins add nothing";
    EXPECT_TRUE(run.IsPending());
}

// ---- Replies the screen cannot play, and refusals after the server applied the loot.

TEST_F(LootControllerTest, ARepliesThatCannotBePlayedEndTheScreenWithAClearFailure) {
    struct Case {
        const char* name;
        int index;
        bool withResult;
        const char* message;
    };
    // Segment 3 is played in other tests, so 4 is the first index past the end. The last row uses
    // a valid index, so that only the missing result can be what fails.
    const Case cases[] = {
        {"an index past the wheel", 4, true, "outside the wheel"},
        {"a negative index", -1, true, "outside the wheel"},
        {"no result", 0, false, "No loot result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Action());
        h.Tick();
        Press(LootScreenNames::SpinButton);
        AnswerLoot(c.index, 0, 100, false, false, std::nullopt, c.withResult);
        // One tick is enough: the run is rejected as soon as the reply is seen, without waiting
        // for the wheel to play out.
        h.Tick();
        ASSERT_TRUE(run.IsRejected());
        EXPECT_TRUE(Engine::IsException<Core::Error::TovuException>(run.error()));
        EXPECT_NE(Message(run.error()).find(c.message), std::string::npos) << Message(run.error());
        EXPECT_TRUE(Logged(c.message));
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootControllerTest, AnActionTheScreenCannotShowFailsTheRun) {
    struct Case {
        const char* name;
        LootActionResponse action;
        const char* message;
    };
    LootActionResponse noCovel = Action();
    noCovel.target->covel.reset();
    LootActionResponse noTarget = Action();
    noTarget.target.reset();
    const Case cases[] = {
        {"no covel", noCovel, "has no covel"},
        {"no target", noTarget, "has no target"},
        {"an empty wheel", Action("loot", 1, 1, {}), "wheel has no segments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.action);
        h.Tick();
        ASSERT_TRUE(run.IsRejected());
        EXPECT_TRUE(Engine::IsException<Core::Error::TovuException>(run.error()));
        EXPECT_NE(Message(run.error()).find(c.message), std::string::npos) << Message(run.error());
        // The failure comes before the button can be pressed, so the server has not been asked and
        // no loot is used up.
        EXPECT_EQ(Requests("/loot"), 0u);
        EXPECT_TRUE(Logged(c.message));
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootControllerTest, AMissingCovelViewFailsTheRunNamingThePack) {
    for (bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        // Covers two ways of having no view: the service fails in the first pass and delivers
        // nothing in the second. Both flags are set each time so that the first pass leaves
        // nothing behind, and both must end in the same message.
        covels->failView = fail;
        covels->missingView = !fail;
        Open(Action());
        h.Tick();
        ASSERT_TRUE(run.IsRejected());
        EXPECT_NE(Message(run.error()).find(LootController::kCovelViewMissing), std::string::npos)
            << Message(run.error());
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootControllerTest, AReplyWithoutGoldReturnsToTheSlotWithWhatWasGrantedAndARefresh) {
    struct Case {
        const char* name;
        std::string rewards;
        const char* message;
        std::size_t granted;
    };
    // The second row grants spins but no gold. That one reward must still reach the run's result,
    // though there is nothing to show in a summary.
    const Case cases[] = {
        {"no rewards", "", LootController::kNoRewards, 0},
        {"no gold",
         R"([{"reward":{"type":"spins","baseQuantity":5,"quantity":5,"multiplier":1},"source":"loot"}])",
         LootController::kNoGold, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are counted across the cases, so each case compares with the number it started
        // from.
        const std::size_t refreshes = Requests("/user/refresh");
        Open(Action());
        h.Tick();
        Press(LootScreenNames::SpinButton);
        AnswerLoot(1, 0, 100, false, false, c.rewards);
        // The wait is long because such a reply is still played, wheel and coins included, before
        // the run resolves; replies that can't be played reject within a tick.
        ASSERT_TRUE(h.RunUntil([&] { return !run.IsPending(); }, 10));
        ASSERT_TRUE(run.IsResolved()) << Message(run.error());
        EXPECT_EQ(run.value().size(), c.granted);
        EXPECT_EQ(popups->TopPopup(), nullptr) << "nothing to sum up";
        EXPECT_TRUE(Logged(c.message));
        EXPECT_EQ(Requests("/user/refresh"), refreshes + 1) << "the player's block comes from the server";
        EXPECT_TRUE(errors.empty()) << "not a failed action";
        container->Dispose();
        h.Tick();
    }
}

TEST_F(LootControllerTest, NoPendingLootRefreshesThePlayerAndReturnsWithNothing) {
    Open(Action());
    h.Tick();
    Press(LootScreenNames::SpinButton);
    // The code is the one in LootController::kNoPendingLoot. It means the loot was already settled
    // on the server, so the run resolves with no rewards and leaves it to the refresh to bring the
    // player up to date.
    f.Reply("/loot", 400, R"({"errorCode":4103})");
    h.Tick();
    ASSERT_TRUE(run.IsResolved()) << Message(run.error());
    EXPECT_TRUE(run.value().empty());
    EXPECT_EQ(Requests("/user/refresh"), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LootControllerTest, AnotherRefusalFailsTheRun) {
    Open(Action());
    h.Tick();
    Press(LootScreenNames::SpinButton);
    // An answer did arrive and its code is not kNoPendingLoot, so neither recovery applies. The
    // failure goes to whoever waits on the run, and the shared error channel stays silent.
    f.Reply("/loot", 500, R"({"errorCode":5000})");
    h.Tick();
    ASSERT_TRUE(run.IsRejected());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace Tovu::Covel::Testing
