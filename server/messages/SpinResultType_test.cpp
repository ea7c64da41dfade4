/*
 * Pins each spin result constant to its exact text, because the reply checks compare the received
 * type with these constants.
 */
#include "server/messages/SpinResultType.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu {
namespace {

// Copies into strings make EXPECT_EQ compare characters; vectors of pointers would compare
// addresses.
std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(SpinResultTypeTest, TheResultsAsTheirWireTexts) {
    using Slot::SpinResultType;
    EXPECT_EQ(Texts({SpinResultType::Attack, SpinResultType::Defense, SpinResultType::Gold,
                     SpinResultType::Loot, SpinResultType::Spins, SpinResultType::BigGold,
                     SpinResultType::None, SpinResultType::Challenge}),
              Texts({"attack", "defense", "gold", "loot", "spins", "big_gold", "none", "challenge"}));
}

}  // namespace
}  // namespace Tovu
