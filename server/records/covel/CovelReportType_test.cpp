/*
 * Pins the report type list to its exact texts, their number and their order, so a new type needs
 * a new entry here too.
 */
#include "server/records/covel/CovelReportType.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu::Covel {
namespace {

std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(CovelReportTypeTest, TheReportsInOrderAsTheirWireTexts) {
    // All holds string_views; copying them into strings gives both sides of the comparison the
    // same vector type.
    const std::vector<std::string> reports(Covel::CovelReportType::All.begin(),
                                           Covel::CovelReportType::All.end());
    EXPECT_EQ(reports, Texts({"attack", "superAttack", "attackBlocked", "attackSuperBlocked",
                              "superAttackSuperBlocked", "loot", "superLoot", "lootSuperBlocked",
                              "superLootSuperBlocked", "friendJoined", "firstCovelCompleted"}));
}

}  // namespace
}  // namespace Tovu::Covel
