/*
 * Calls Show three times on one view and checks the texts and the trigger after each, since the
 * trigger depends on what the call before left behind.
 */
#include "slot/effects/NextLootView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slot/effects/NextLootTestSupport.h"

namespace Tovu::Slot {
namespace {

class NextLootViewTest : public Testing::NextLootTest {};

TEST_F(NextLootViewTest, ShowActivatesTheViewAndPlaysEnterThenReplaceOrIdleByTheName) {
    struct Step {
        std::int64_t amount;
        const char* name;
        const char* amountText;
        const char* trigger;
    };
    // The order matters: "Bob" to "Alice" replaces, while "Alice" to "Alice" is idle although the
    // amount goes from 900 to -1234.
    const std::vector<Step> steps = {{1250000, "Bob", "1,250,000", "enter"},
                                     {900, "Alice", "900", "replace"},
                                     {-1234, "Alice", "-1,234", "idle"}};
    for (const Step& s : steps) {
        view->Show(s.amount, s.name);
        EXPECT_TRUE(view->gameObject()->activeSelf());
        EXPECT_EQ(view->nextLootAmount->text(), s.amountText);
        EXPECT_EQ(view->nextLootName->text(), s.name);
        // Reading the triggers also resets them, so each step sees only its own.
        EXPECT_EQ(Triggers(), std::vector<std::string>{s.trigger}) << s.name;
        EXPECT_TRUE(view->isNextLootSet);
    }
    EXPECT_EQ(Count(Infos(), "Show next loot target"), 3);
}

}  // namespace
}  // namespace Tovu::Slot
