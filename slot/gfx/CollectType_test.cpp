/*
 * Pins the reflected name lists of CollectType and HighlightId, both read through
 * TypeUtils::GetConstFields, to their exact contents and order.
 */
#include "slot/gfx/CollectType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/types/TypeUtils.h"
#include "slot/gfx/HighlightId.h"

namespace Tovu::GFX {
namespace {

// Comparing whole vectors catches a missing, extra or moved entry as well as a changed value.
// ConstFields is written by hand, so a new constant needs an entry there and one here.
TEST(CollectTypeTest, TheConstantsAreListedInOrderWithValuesEqualToTheirNames) {
    const std::vector<std::string> types = Core::TypeUtils::GetConstFields<CollectType>();
    EXPECT_EQ(types, (std::vector<std::string>{"TopBarGold", "TopBarXp", "Shields", "Spins", "InnerSpins",
                                               "AttackerBar", "DefenderBar", "LooterBar", "LootBottomBar",
                                               "TopBarSpins", "Packs", "SpinsBar", "Shield1", "Shield2",
                                               "Shield3", "ChallengeBarIcon"}));
    // The two lists overlap but are not interchangeable: SpinsBar stands fifth here and twelfth
    // above, and this one has ChallengeBar where the other has ChallengeBarIcon.
    const std::vector<std::string> ids = Core::TypeUtils::GetConstFields<HighlightId>();
    EXPECT_EQ(ids, (std::vector<std::string>{"TopBarGold",
                                             "TopBarXp",
                                             "Shields",
                                             "Spins",
                                             "SpinsBar",
                                             "AttackerBar",
                                             "DefenderBar",
                                             "LooterBar",
                                             "LootBottomBar",
                                             "Looter",
                                             "Defender",
                                             "Attacker",
                                             "NextLoot",
                                             "SpinButton",
                                             "BuildButton",
                                             "MultiBetButton",
                                             "PacksInventoryButton",
                                             "TokensHolder",
                                             "Packs",
                                             "ChallengeBar"}));
    // The constants are C strings, so the characters are compared and not the pointers.
    EXPECT_STREQ(CollectType::Shield2, "Shield2");
    EXPECT_STREQ(HighlightId::NextLoot, "NextLoot");
}

}  // namespace
}  // namespace Tovu::GFX
