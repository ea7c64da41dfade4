/*
 * Pins the reward kind texts to their exact spelling and case.
 */
#include "server/data/RewardTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Converts to std::string so that comparing two lists compares characters; vectors of const char*
// would compare addresses.
std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(RewardTypesTest, TheKindsAsTheirWireTexts) {
    using Rewards::RewardTypes;
    // Both lists are written by hand, so a new kind is covered only once it is added to each, at
    // the same position.
    EXPECT_EQ(Texts({RewardTypes::Gold, RewardTypes::Spins, RewardTypes::Xp, RewardTypes::Shield,
                     RewardTypes::SuperAttackProgress, RewardTypes::SuperLootProgress,
                     RewardTypes::SuperDefenseProgress, RewardTypes::Card, RewardTypes::Token,
                     RewardTypes::CardPack}),
              Texts({"gold", "spins", "xp", "shield", "superAttackProgress", "superLootProgress",
                     "superDefenseProgress", "card", "token", "cardPack"}));
}

}  // namespace
}  // namespace Tovu
