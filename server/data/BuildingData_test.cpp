/*
 * Checks a building's next build cost and its completeness together, by running a table of
 * progress and damage states through the shared builder, whose prices are fixed at 1000 for an
 * upgrade and 400 for a repair.
 */
#include "server/data/BuildingData.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "server/data/DataTestSupport.h"

namespace Tovu {
namespace {

using Data::Testing::Building;

TEST(BuildingDataTest, CostAndCompletion) {
    struct Case {
        std::int32_t progress, maxProgress;
        bool damaged;
        std::int64_t cost;
        bool complete;
    };
    // The 0 of 0 row is complete, because completeness only compares progress with its maximum.
    const Case cases[] = {
        {2, 4, false, 1000, false}, {4, 4, false, 1000, true},
        {4, 4, true, 400, false},  // damaged at full progress: repair cost, not complete
        {1, 4, true, 400, false},   {0, 0, false, 1000, true},
    };
    for (const auto& c : cases) {
        const auto b = Building(c.progress, c.maxProgress, c.damaged);
        EXPECT_EQ(b.BuildCost(), c.cost);
        EXPECT_EQ(b.IsComplete(), c.complete);
    }
}

}  // namespace
}  // namespace Tovu
