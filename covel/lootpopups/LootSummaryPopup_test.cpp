/*
 * Runs the summary popup in a live popup scene and checks what a player would see at chosen
 * moments. The tests show a popup through the fixture, tick once so that it exists, then move the
 * harness clock to points before, during and after the one-second wait and the half-second
 * count-up. Closing goes through the collect button or the back key, and the promise from Show
 * tells whether the popup is still open, resolved or rejected. Parts are found by name in the
 * popup built from the real templates.
 */
#include "covel/lootpopups/LootSummaryPopup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "covel/lootpopups/LootPopupsTestSupport.h"

namespace Tovu::Covel {
namespace {

using Testing::PartOf;
using Testing::TextOf;

// A number text whose run fails.
class FailingRunner final : public UI::NumberRunner {
public:
    // Rejected before it is returned, so the failure enters the popup's chain through the promise
    // AnimateReward is waiting for.
    Engine::Promise<> Animate(std::int64_t /*toValue*/) override {
        return Engine::Promise<>::Rejected(std::runtime_error("the count-up broke"));
    }
};

// The player is fixed as Mira, the name the text checks expect.
LootPopupData Data(std::int64_t base, std::int64_t quantity, int multiplier, bool allowBrag = true) {
    return LootPopupData("loot", base, quantity, multiplier, false, "Mira", false, allowBrag);
}

class LootSummaryPopupTest : public Testing::LootPopupsSceneTest {
protected:
    // Counts hidden parents too: a button that is itself active does not show while the layout
    // holding it is off. A missing popup or part reads as not shown.
    bool Shows(const char* name) const {
        Engine::GameObject* part = PartOf(Popup(), name);
        return part != nullptr && part->activeInHierarchy();
    }
    std::string Amount() const { return TextOf(Popup(), LootPopupNames::WinAmount); }
    // Needs an open popup that has the named part, as the lookup's result is used unchecked.
    Engine::Button* ButtonNamed(const char* name) const {
        return PartOf(Popup(), name)->GetComponent<Engine::Button>();
    }
};

TEST_F(LootSummaryPopupTest, WithoutAMultiplierTheFinalAmountAndTheButtonsShowAtOnce) {
    struct Case {
        const char* what;
        std::int64_t base;
        int multiplier;
    };
    // A reply without a multiplier reads as 0: nothing to count up either. With nothing to count up the gold
    // won is what shows, even when the base amount differs from it.
    const Case cases[] = {{"multiplier 1", 12500, 1}, {"no multiplier", 12500, 0}, {"other base", 9000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one recording service, so it is emptied to let each expect exactly one
        // sound.
        sounds->played.clear();
        auto shown = Show(Data(c.base, 12500, c.multiplier));
        h.Tick();
        ASSERT_NE(Popup(), nullptr);
        EXPECT_EQ(Amount(), "12,500");
        EXPECT_TRUE(Shows(LootPopupNames::ButtonLayout));
        EXPECT_TRUE(Shows(LootPopupNames::CloseButton));
        EXPECT_TRUE(Shows(LootPopupNames::BragButton));
        EXPECT_FALSE(Shows(LootPopupNames::MultiplierBadge));
        EXPECT_EQ(TextOf(Popup(), LootPopupNames::FromLootText), "FROM Mira");
        EXPECT_EQ(sounds->played, (std::vector<std::string>{"loot_summary_popup_appears"}));
        EXPECT_TRUE(shown.IsPending());

        // Each case closes its popup and sees it gone, so that Popup() in the next case can only
        // find the new one.
        Click(ButtonNamed(LootPopupNames::CloseButton));
        h.Tick();
        EXPECT_TRUE(shown.IsResolved());
        EXPECT_EQ(Popup(), nullptr);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(LootSummaryPopupTest, AMultipliedRewardShowsTheBaseAndTheBadgeThenCountsUpAfterASecond) {
    auto shown = Show(Data(4000, 12000, 3));
    h.Tick();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Amount(), "4,000");
    EXPECT_TRUE(Shows(LootPopupNames::MultiplierBadge));
    EXPECT_EQ(TextOf(Popup(), LootPopupNames::MultiplierText), "x3");
    EXPECT_FALSE(Shows(LootPopupNames::ButtonLayout));

    // Still inside the one-second delay, so neither the amount nor the buttons may have moved.
    h.RunFor(0.9);
    EXPECT_EQ(Amount(), "4,000");
    EXPECT_FALSE(Shows(LootPopupNames::ButtonLayout));

    h.RunFor(0.35);  // past the second: the amount is on its way
    const std::string midway = Amount();
    // About 1.25 seconds in, the run is near its middle, so the text is neither the base nor the
    // final amount. The exact value is left open because it depends on the frame steps.
    EXPECT_NE(midway, "4,000");
    EXPECT_NE(midway, "12,000");
    EXPECT_FALSE(Shows(LootPopupNames::ButtonLayout));

    // Roughly 1.65 seconds in total, past the 1.5 at which the run ends.
    h.RunFor(0.4);  // the half-second run is over
    EXPECT_EQ(Amount(), "12,000");
    EXPECT_TRUE(Shows(LootPopupNames::ButtonLayout));
    EXPECT_TRUE(Shows(LootPopupNames::MultiplierBadge));
    EXPECT_TRUE(shown.IsPending());
    EXPECT_TRUE(failures.empty());
}

TEST_F(LootSummaryPopupTest, ClosingDuringTheWaitResolvesAndNothingRunsAfterwards) {
    auto shown = Show(Data(1000, 2000, 2));
    h.Tick();
    ASSERT_NE(Popup(), nullptr);
    h.RunFor(0.5);
    // The back key arrives halfway through the wait, while the timer callback is still to come.
    EXPECT_TRUE(service->HandleBackButton());
    h.Tick();
    EXPECT_TRUE(shown.IsResolved());

    h.RunFor(2.0);  // the wait and the count-up would have ended by now
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(failures.empty());
    // A late callback that touched the closed popup could show up only in the log, so the console
    // is checked as well.
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
    EXPECT_TRUE(capture.Console(Engine::LogType::Exception).empty());
}

TEST_F(LootSummaryPopupTest, ClosingJustAfterTheCountUpBeganLeavesTheButtonsHidden) {
    auto shown = Show(Data(1000, 2000, 2));
    h.Tick();
    LootSummaryPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Taken while the popup is open, since the lookup cannot find it afterwards. The Ref reads
    // null once the object is destroyed, which counts as hidden below.
    const Engine::Ref<Engine::GameObject> buttons(PartOf(popup, LootPopupNames::ButtonLayout));
    // A tenth of a second into the run, so the close falls between the start of the count-up and
    // its end.
    h.RunFor(1.1);
    ASSERT_NE(Amount(), "1,000");  // running
    EXPECT_TRUE(service->HandleBackButton());
    // Checked without a tick in between: closing resolves the popup at once.
    EXPECT_TRUE(shown.IsResolved());
    h.RunFor(1.0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(buttons.Get() == nullptr || !buttons.Get()->activeSelf());
    EXPECT_TRUE(failures.empty());
}

TEST_F(LootSummaryPopupTest, AFailedCountUpRejectsThePopupAndLeavesTheButtonsHidden) {
    auto shown = Show(Data(1000, 2000, 2));
    h.Tick();
    LootSummaryPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Swapping the runner after the show works because AnimateReward reads winAmountText only when
    // the wait is over; the base amount was already written to the real one.
    popup->winAmountText = PartOf(popup, LootPopupNames::WinAmount)->AddComponent<FailingRunner>();
    const Engine::Ref<Engine::GameObject> buttons(PartOf(popup, LootPopupNames::ButtonLayout));
    h.RunFor(1.2);
    ASSERT_TRUE(shown.IsRejected());
    EXPECT_NE(MessageOf(shown.error()).find("the count-up broke"), std::string::npos);
    EXPECT_TRUE(buttons.Get() == nullptr || !buttons.Get()->activeSelf());
}

TEST_F(LootSummaryPopupTest, TheBragButtonShowsOnlyWhenBraggingIsAllowed) {
    for (bool allowBrag : {true, false}) {
        SCOPED_TRACE(allowBrag ? "allowed" : "not allowed");
        auto shown = Show(Data(500, 500, 1, allowBrag));
        h.Tick();
        ASSERT_NE(Popup(), nullptr);
        // Reads the button's own flag, the one HandlePopupData sets from allowBrag, so the state
        // of the layout around it cannot hide a wrong value.
        EXPECT_EQ(PartOf(Popup(), LootPopupNames::BragButton)->activeSelf(), allowBrag);
        EXPECT_TRUE(Shows(LootPopupNames::CloseButton));
        EXPECT_TRUE(service->HandleBackButton());
        h.RunFor(1.0);
        EXPECT_TRUE(shown.IsResolved());
    }
}

TEST_F(LootSummaryPopupTest, TheBragButtonRaisesTheBragChannelAndLeavesThePopupOpen) {
    auto shown = Show(Data(500, 500, 1));
    h.Tick();
    ASSERT_NE(Popup(), nullptr);
    Click(ButtonNamed(LootPopupNames::BragButton));
    // Counted by the fixture's listener on the channel that was handed to the templates.
    EXPECT_EQ(brags, 1);
    EXPECT_TRUE(shown.IsPending());
    EXPECT_NE(Popup(), nullptr);
}

TEST_F(LootSummaryPopupTest, TheTextTableGivesTheFormatsWhenItHasThem) {
    // Loads into the same table the templates were registered with, so the texts' dictionary items
    // find these values and they win over the authored formats.
    ASSERT_TRUE(texts->LoadFromJson(R"({"items": [{"id": "CovelAndMap", "items": [
        {"key": "loot_summary_from", "value": "Taken from {0}"},
        {"key": "loot_summary_multiplier", "value": "{0} times"}]}]})"));
    auto shown = Show(Data(100, 300, 3));
    h.Tick();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(TextOf(Popup(), LootPopupNames::FromLootText), "Taken from Mira");
    EXPECT_EQ(TextOf(Popup(), LootPopupNames::MultiplierText), "3 times");
}

TEST_F(LootSummaryPopupTest, ShownAgainItFormatsFromTheAuthoredTextsNotTheLastValues) {
    auto first = Show(Data(100, 100, 2));
    h.Tick();
    LootSummaryPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // Shows the same object again instead of creating one, so the formats kept at waking are put
    // to use. Were they read back from the texts, {0} would already be gone and the popup would
    // still say "FROM Mira" and "x2".
    first = popup->ShowPopup(LootPopupData("loot", 100, 100, 4, false, "Oren", false, true));
    h.Tick();
    EXPECT_EQ(TextOf(popup, LootPopupNames::FromLootText), "FROM Oren");
    EXPECT_EQ(TextOf(popup, LootPopupNames::MultiplierText), "x4");
}

}  // namespace
}  // namespace Tovu::Covel
