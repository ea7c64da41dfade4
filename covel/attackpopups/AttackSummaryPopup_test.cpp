/*
 * Drives the attack summary popup through simulated time and reads what it shows. The fixture
 * opens a popup through the popup service, or in one case makes it by hand, and the timed checks
 * advance the harness clock short of or past the popup's one-second pause and half-second count.
 * The returned promise tells whether the popup is still open, while the sound, brag and failure
 * records come from the shared support fixture.
 */
#include "covel/attackpopups/AttackSummaryPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "covel/attackpopups/AttackPopupsTestSupport.h"
#include "covel/attackpopups/RegularAttackSummaryPopup.h"
#include "covel/attackpopups/SuperAttackSummaryPopup.h"

namespace Tovu::Covel {
namespace {

using Names = AttackPopupNames;

class AttackSummaryPopupTest : public Testing::AttackPopupsTest {
protected:
    // The popup is looked up only after a tick, and the promise is handed back so that a test can
    // tell an open popup from a closed one.
    Engine::Promise<> Show(const AttackSummaryPopupData& data) {
        auto shown = service->CreateAndShowPopup<RegularAttackSummaryPopup, AttackSummaryPopupData>(data);
        h.Tick();
        popup = Open<RegularAttackSummaryPopup>();
        return shown;
    }
    std::string Amount() const { return TextOf(popup, Names::WinAmount); }

    RegularAttackSummaryPopup* popup = nullptr;
};

TEST_F(AttackSummaryPopupTest, WithoutAMultiplierTheFinalAmountAndTheButtonsShowAtOnce) {
    auto shown = Show(AttackSummaryPopupData("Bella", 1, 125000, 125000, false, true));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Amount(), "125,000");
    EXPECT_EQ(TextOf(popup, Names::WinTitle), "YOU ATTACKED Bella!");
    EXPECT_FALSE(Shows(popup, Names::BetMultiplier));
    EXPECT_TRUE(Shows(popup, Names::ButtonLayout));
    EXPECT_TRUE(Shows(popup, Names::CloseButton));
    EXPECT_TRUE(Shows(popup, Names::BragButton));
    EXPECT_EQ(sound->played, std::vector<std::string>{AttackSummaryPopup::kAppearSound});

    // Two seconds is past the 1.5 that the pause and the count would take, so a count started by
    // mistake would show here.
    h.RunFor(2.0);
    EXPECT_EQ(Amount(), "125,000");
    EXPECT_TRUE(shown.IsPending());
    Click(Part(popup, Names::CloseButton)->GetComponent<Engine::Button>());
    EXPECT_TRUE(shown.IsResolved());
    EXPECT_TRUE(failures.empty());
}

TEST_F(AttackSummaryPopupTest, WithAMultiplierTheBaseAmountCountsUpAfterASecondAndThenTheButtonsShow) {
    auto shown = Show(AttackSummaryPopupData("Bella", 3, 40000, 120000, false, true));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Amount(), "40,000");
    EXPECT_TRUE(Shows(popup, Names::BetMultiplier));
    EXPECT_EQ(TextOf(popup, Names::BetMultiplierText), "x3");
    EXPECT_FALSE(Shows(popup, Names::ButtonLayout));

    h.RunFor(0.9);
    EXPECT_EQ(Amount(), "40,000");  // still waiting
    // 0.9 + 0.3 = 1.2 s puts the popup about 0.2 s into its 0.5 s count, so the amount must lie
    // between the two ends.
    h.RunFor(0.3);
    EXPECT_NE(Amount(), "40,000");  // counting
    EXPECT_NE(Amount(), "120,000");
    EXPECT_FALSE(Shows(popup, Names::ButtonLayout));

    // About 1.7 s in total, past the end of the count at 1.5 s.
    h.RunFor(0.5);
    EXPECT_EQ(Amount(), "120,000");
    EXPECT_TRUE(Shows(popup, Names::ButtonLayout));
    EXPECT_TRUE(shown.IsPending());
    EXPECT_TRUE(failures.empty());
}

TEST_F(AttackSummaryPopupTest, ClosedDuringTheWaitItNeitherCountsNorShowsTheButtons) {
    // Made without the service, so that the popup stays on screen after it resolved.
    auto* made = service->CreatePopup<SuperAttackSummaryPopup>(AttackPopupPaths::SuperAttackSummaryPopup,
                                                               holder->transform());
    ASSERT_NE(made, nullptr);
    auto shown = made->ShowPopup(AttackSummaryPopupData("Bella", 5, 1000, 5000, false, true));
    h.Tick();
    // Closing at half a second falls inside the pause, before the count has begun.
    h.RunFor(0.5);
    made->CloseButtonClicked();
    EXPECT_TRUE(shown.IsResolved());

    // Runs well past the time when the count would have ended; the amount must keep the base of
    // 1,000.
    h.RunFor(2.0);
    EXPECT_EQ(TextOf(made, Names::WinAmount), "1,000");
    EXPECT_FALSE(Shows(made, Names::ButtonLayout));
    EXPECT_TRUE(capture.Console(Engine::LogType::Warning).empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(AttackSummaryPopupTest, TheBragButtonShowsOnlyWhenBraggingIsAllowed) {
    for (const bool allowBrag : {false, true}) {
        SCOPED_TRACE(allowBrag ? "allowed" : "not allowed");
        auto shown = Show(AttackSummaryPopupData("Bella", 1, 10, 10, false, allowBrag));
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(Shows(popup, Names::CloseButton));
        EXPECT_EQ(Shows(popup, Names::BragButton), allowBrag);
        // Each round closes its popup before the next one opens, so the two cases do not share the
        // screen.
        EXPECT_TRUE(service->HandleBackButton());
        h.Tick();
        EXPECT_TRUE(shown.IsResolved());
    }
}

TEST_F(AttackSummaryPopupTest, TheBragButtonRaisesTheBragEventAndLeavesThePopupOpen) {
    int brags = 0;
    brag->RegisterListener([&brags] { ++brags; });
    auto shown = Show(AttackSummaryPopupData("Bella", 1, 10, 10, false, true));
    ASSERT_NE(popup, nullptr);
    Click(Part(popup, Names::BragButton)->GetComponent<Engine::Button>());
    EXPECT_EQ(brags, 1);
    EXPECT_TRUE(shown.IsPending());
}

TEST_F(AttackSummaryPopupTest, TheTitleAndTheBadgeTakeTheirFormatsFromTheTextTable) {
    // The values put {0} in places where the authored formats do not, so the test shows that the
    // whole format comes from the table.
    ASSERT_TRUE(texts->LoadFromJson(R"({"items": [{"id": "Attack", "items": [
        {"key": "attack_summary_title", "value": "{0} GOT HIT!"},
        {"key": "attack_summary_multiplier", "value": "{0} TIMES"}]}]})"));
    auto shown = Show(AttackSummaryPopupData("Bella", 2, 10, 20, true, false));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup, Names::WinTitle), "Bella GOT HIT!");
    EXPECT_EQ(TextOf(popup, Names::BetMultiplierText), "2 TIMES");
}

}  // namespace
}  // namespace Tovu::Covel
