/*
 * Exercises the set queries on small sets read from JSON, covering missing, null and empty card
 * arrays, cards that are not held, and wrapping at both ends.
 */
#include "server/records/collectibles/SetData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {
namespace {

// The fragment goes straight after the id, so it must be empty or start with a comma.
SetData Set(const char* cardsJson) {
    return Engine::FromJsonText<SetData>(std::string(R"({"id": "set1")") + cardsJson + "}");
}

TEST(SetDataTest, CompletenessDependsOnTheCardsArray) {
    EXPECT_FALSE(Set("").IsComplete());  // no cards array: not complete
    EXPECT_TRUE(Set(R"(, "cards": [])").IsComplete());
    EXPECT_TRUE(Set(R"(, "cards": [{"id": "a", "amount": 1}, {"id": "b", "amount": 3}])").IsComplete());
    EXPECT_FALSE(Set(R"(, "cards": [{"id": "a", "amount": 1}, {"id": "b", "amount": 0}])").IsComplete());
    // An explicit null reads the same as a missing array.
    EXPECT_FALSE(Set(R"(, "cards": null)").cards.has_value());
}

TEST(SetDataTest, ActiveCardsAndCounts) {
    // Card "b" has no amount and keeps the default 0, so it counts in the total of 3 but not among
    // the 2 held.
    const auto set = Set(R"(, "cards": [{"id": "a", "amount": 2}, {"id": "b"}, {"id": "c", "amount": 1}])");
    ASSERT_TRUE(set.ActiveCards());
    ASSERT_EQ(set.ActiveCards()->size(), 2u);
    // Index 1 is "c" because filtering drops "b" and keeps the set order.
    EXPECT_EQ((*set.ActiveCards())[1].id, "c");
    EXPECT_EQ(set.ActiveCardAmount(), 2);
    EXPECT_EQ(set.TotalCards(), 3);
    ASSERT_NE(set.GetCard("a"), nullptr);
    EXPECT_TRUE(set.GetCard("a")->HasDuplicates());
    EXPECT_FALSE(set.GetCard("c")->HasDuplicates());
    EXPECT_EQ(set.GetCard("z"), nullptr);

    const auto none = Set("");
    EXPECT_FALSE(none.ActiveCards());
    EXPECT_EQ(none.ActiveCardAmount(), 0);
    EXPECT_EQ(none.TotalCards(), 0);
    EXPECT_EQ(none.GetCard("a"), nullptr);
}

TEST(SetDataTest, NextAndPreviousActiveCardsWrapAround) {
    const auto set = Set(
        R"(, "cards": [{"id": "a", "amount": 1}, {"id": "b"}, {"id": "c", "amount": 2}, {"id": "d", "amount": 1}])");
    // The held cards are a, c, d: next from "a" skips "b", and next from "d" wraps to "a".
    EXPECT_EQ(set.GetNextActiveCard("a")->id, "c");
    EXPECT_EQ(set.GetNextActiveCard("d")->id, "a");
    EXPECT_EQ(set.GetPrevActiveCard("a")->id, "d");
    EXPECT_EQ(set.GetPrevActiveCard("c")->id, "a");
    EXPECT_EQ(set.GetNextActiveCard("b"), std::nullopt);  // not held

    // With one held card both directions wrap onto it: (0 + 1) % 1 and (0 + 1 - 1) % 1 are both 0.
    const auto single = Set(R"(, "cards": [{"id": "a"}, {"id": "b", "amount": 1}])");
    EXPECT_EQ(single.GetNextActiveCard("b")->id, "b");
    EXPECT_EQ(single.GetPrevActiveCard("b")->id, "b");
}

}  // namespace
}  // namespace Tovu::Collectibles
