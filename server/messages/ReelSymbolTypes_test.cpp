/*
 * Pins the seven reel symbol constants to the exact texts used on the wire, so a changed spelling
 * fails here.
 */
#include "server/messages/ReelSymbolTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu {
namespace {

std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    // Copying into std::string makes the comparison go by content; const char* elements would be
    // compared by address.
    return {values.begin(), values.end()};
}

TEST(ReelSymbolTypesTest, TheSymbolsAsTheirWireTexts) {
    using Slot::ReelSymbolTypes;
    EXPECT_EQ(
        Texts({ReelSymbolTypes::Gold, ReelSymbolTypes::Loot, ReelSymbolTypes::Spins, ReelSymbolTypes::Attack,
               ReelSymbolTypes::Defense, ReelSymbolTypes::BigGold, ReelSymbolTypes::Challenge}),
        Texts({"gold", "loot", "spins", "attack", "defense", "big_gold", "challenge"}));
}

}  // namespace
}  // namespace Tovu
