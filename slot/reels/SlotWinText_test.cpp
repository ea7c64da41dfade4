/*
 * Checks the win text on a slot view built by the shared test support: which reward is shown and
 * how it reads, that the trigger is set, and when the text is emptied. The fixture puts its own
 * text table in place, builds the view and keeps its win text; the tests then act through the view
 * or the win text and read back the label and the trigger. The choice of reward runs as one
 * parameterized test over a table of cases, while the clearing tests are separate and, where a
 * delay matters, step time by hand.
 */
#include "slot/reels/SlotWinText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Destroy.h"
#include "engine/time/Time.h"
#include "server/data/RewardTypes.h"
#include "slot/reels/ReelsTestSupport.h"

namespace Tovu::Slot {
namespace {

using Rewards::ClaimedReward;
using Rewards::RewardTypes;

Dictionary::DictionaryItem Item(const std::string& key, const std::string& value) {
    Dictionary::DictionaryItem item;
    item.key = key;
    item.value = value;
    return item;
}

// The progress texts hold a {0} as well, so their cases fail if the placeholder is left standing
// in the shown text.
std::shared_ptr<Dictionary::DictionaryConfig> SlotTexts() {
    auto table = std::make_shared<Dictionary::DictionaryConfig>();
    Dictionary::DictionaryContext slot;
    slot.id = SlotViewResources::WinTextContext;
    slot.items = {
        Item(SlotWinText::ShieldsKey, "{0} Shields"), Item(SlotWinText::AttackKey, "Super attack{0}!"),
        Item(SlotWinText::LootKey, "Super loot{0}!"), Item(SlotWinText::SpinsKey, "{0} Free Spins")};
    table->Add(slot);
    return table;
}

class SlotWinTextTest : public Testing::ReelsTest {
protected:
    SlotWinTextTest() {
        texts = SlotTexts();
        view = BuildAt({"gold", "gold", "gold"});
        winText = view->winText.Get();
    }

    Engine::Text& label() { return *winText->winText; }
    bool Triggered() { return winText->animator->IsTriggerSet(winText->trigger); }

    SlotView* view = nullptr;
    SlotWinText* winText = nullptr;
};

TEST_F(SlotWinTextTest, TheViewFindsItsWinTextAndTheTriggerPlaysTheShowState) {
    // An ASSERT, because the lines after it dereference the pointer and the test must stop here
    // when it is null.
    ASSERT_NE(winText, nullptr);
    EXPECT_EQ(winText->trigger, "show_text");
    EXPECT_EQ(winText->clearDelay, 1);
    view->UpdateWinText("Big win");
    EXPECT_EQ(label().text(), "Big win");
    EXPECT_TRUE(Triggered());
    // One frame lets the animator take the trigger: it is set before the frame, unset after it,
    // and the show_text state is then current.
    Frame();
    EXPECT_FALSE(Triggered()) << "consumed by the animator";
    EXPECT_EQ(winText->animator->GetCurrentStateName(0), "Base Layer.show_text");
    EXPECT_TRUE(Warnings().empty());
}

// One row of the table below. `name` becomes part of the test's name, so gtest needs it to be
// unique and made of letters, digits or underscores.
struct WinTextCase {
    const char* name;
    std::vector<ClaimedReward> rewards;
    std::string expected;
};

// gtest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it, the row would be shown as raw bytes.
void PrintTo(const WinTextCase& c, std::ostream* os) {
    *os << c.name;
}

ClaimedReward Reward(const char* type, std::int64_t quantity) {
    return ClaimedReward::CreateMockReward(type, quantity);
}

class WinTextCasesTest : public SlotWinTextTest, public ::testing::WithParamInterface<WinTextCase> {};

TEST_P(WinTextCasesTest, ShowsTheFirstRewardThatCounts) {
    const WinTextCase& c = GetParam();
    // A known starting text tells "left as it was" from "emptied": the cases that expect "before"
    // would fail if anything were written.
    label().set_text("before");
    view->UpdateWinText(c.rewards);
    EXPECT_EQ(label().text(), c.expected);
    EXPECT_TRUE(Triggered()) << "the trigger fires in every case";
    EXPECT_TRUE(h.log.Texts(Engine::LogType::Error).empty());
}

// Where kinds are mixed, the one that loses stands first in the list, so a pass shows that the
// kind decides and not the position. Spins of 25 ahead of super-loot progress still give "Super
// loot!".
INSTANTIATE_TEST_SUITE_P(
    Rewards, WinTextCasesTest,
    ::testing::Values(
        WinTextCase{"GoldShowsItsAmount", {Reward(RewardTypes::Gold, 1250)}, "1,250"},
        WinTextCase{"GoldOfNothingLeavesTheText", {Reward(RewardTypes::Gold, 0)}, "before"},
        WinTextCase{"GoldOfNothingStillHidesTheOthers",
                    {Reward(RewardTypes::Shield, 2), Reward(RewardTypes::Gold, 0)},
                    "before"},
        WinTextCase{"TheFirstGoldCounts", {Reward(RewardTypes::Gold, 7), Reward(RewardTypes::Gold, 9)}, "7"},
        WinTextCase{"Shields", {Reward(RewardTypes::Shield, 3)}, "3 Shields"},
        WinTextCase{"OneShieldIsSingular", {Reward(RewardTypes::Shield, 1)}, "1 Shield"},
        WinTextCase{"ManyShieldsWithGroups", {Reward(RewardTypes::Shield, 1234)}, "1,234 Shields"},
        WinTextCase{"SuperAttackBeforeSuperLoot",
                    {Reward(RewardTypes::SuperLootProgress, 1), Reward(RewardTypes::SuperAttackProgress, 1)},
                    "Super attack!"},
        WinTextCase{"SuperLoot", {Reward(RewardTypes::SuperLootProgress, 5)}, "Super loot!"},
        WinTextCase{"ShieldsBeforeProgress",
                    {Reward(RewardTypes::SuperAttackProgress, 1), Reward(RewardTypes::Shield, 4)},
                    "4 Shields"},
        WinTextCase{"Spins", {Reward(RewardTypes::Spins, 25)}, "25 Free Spins"},
        WinTextCase{"ProgressBeforeSpins",
                    {Reward(RewardTypes::Spins, 25), Reward(RewardTypes::SuperLootProgress, 1)},
                    "Super loot!"},
        WinTextCase{"OtherKindsLeaveTheText", {Reward(RewardTypes::Xp, 40)}, "before"},
        WinTextCase{"NoRewardsLeaveTheText", {}, "before"},
        WinTextCase{"AnEntryWithoutARewardIsSkipped", {ClaimedReward{}, Reward(RewardTypes::Gold, 5)}, "5"}),
    [](const ::testing::TestParamInfo<WinTextCase>& info) { return std::string(info.param.name); });

TEST_F(SlotWinTextTest, TheClearASpinSchedulesIsNotCancelledAndIgnoresTheTimeScale) {
    view->UpdateWinText("1,250");
    // At a scale of 0.25, a delay of 1 second in scaled time would last 4 real seconds, so a text
    // emptied after 1 second proves that the scale is ignored.
    Engine::Time::set_timeScale(0.25f);  // the harness puts the time scale back
    view->Spin();
    RunFor(0.5);
    // A text set during the delay goes with it.
    view->UpdateWinText("Next");
    // This brings the total to 1 second less two steps, just short of clearDelay, so the text must
    // still be there. The three steps that follow carry it one step past the delay.
    RunFor(0.5 - 2 * kDt);
    EXPECT_EQ(label().text(), "Next");
    RunFor(3 * kDt);
    EXPECT_EQ(label().text(), "") << "emptied one second of real time after the spin started";
}

TEST_F(SlotWinTextTest, AnImmediateClearEmptiesAtOnce) {
    view->UpdateWinText("1,250");
    // No frame is run before the check, so the text has to be empty when the call returns.
    winText->Clear(true);
    EXPECT_EQ(label().text(), "");
}

TEST_F(SlotWinTextTest, AWinTextGoneBeforeItsClearIsLeftAlone) {
    view->UpdateWinText("1,250");
    winText->Clear(false);
    // The clear is still pending when its object is destroyed. Running 1.5 seconds passes the 1
    // second delay, and nothing may be reported as unhandled.
    Engine::Destroy(winText->gameObject());
    RunFor(1.5);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Slot
