/*
 * Checks the rule for single buildings and for whole covels over one table of levels, including
 * the empty covel, which cannot be hit.
 */
#include "covel/attack/AttackExtensions.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tovu::Covel {
namespace {

Data::BuildingData At(int progress) {
    Data::BuildingData building;
    building.type = "farm";
    building.progress = progress;
    return building;
}

TEST(AttackExtensionsTest, OnlyABuildingWithProgressAboveZeroCanBeHit) {
    struct Case {
        std::vector<int> levels;
        bool canAttack;
    };
    const Case cases[] = {{{}, false},       {{0}, false}, {{0, 0, 0}, false},
                          {{0, 1, 0}, true}, {{4}, true},  {{-1, 0}, false}};
    for (const Case& c : cases) {
        User::CovelData covel;
        for (int level : c.levels) {
            // Each level is checked alone as it is added; -1 counts as unbuilt just like 0, so
            // {-1, 0} gives false for the covel.
            covel.buildingsState.push_back(At(level));
            EXPECT_EQ(AttackExtensions::CanAttack(At(level)), level > 0) << level;
        }
        EXPECT_EQ(AttackExtensions::CanAttack(covel), c.canAttack) << ::testing::PrintToString(c.levels);
    }
}

}  // namespace
}  // namespace Tovu::Covel
