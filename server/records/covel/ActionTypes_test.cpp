/*
 * Pins the slot action constants to their exact texts, so that a changed spelling or letter case
 * fails here.
 */
#include "server/records/covel/ActionTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu::Covel {
namespace {

// Copies to strings so that EXPECT_EQ compares characters; on const char* it would compare
// pointers.
std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(ActionTypesTest, TheActionsAsTheirWireTexts) {
    EXPECT_EQ(
        Texts({ActionTypes::Attack, ActionTypes::SuperAttack, ActionTypes::Loot, ActionTypes::SuperLoot}),
        Texts({"attack", "superAttack", "loot", "superLoot"}));
}

}  // namespace
}  // namespace Tovu::Covel
