/*
 * Reads a building snapshot from JSON and checks what its conversion into a building record
 * carries over.
 */
#include "server/records/covel/BuildingSnapshotData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu::Covel {
namespace {

TEST(BuildingSnapshotDataTest, AsBuildingDataKeepsProgressTypeDamageAndAttacker) {
    const auto snapshot = Engine::FromJsonText<BuildingSnapshotData>(
        R"({"type": "house", "progress": 2, "isDamaged": true, "attackerUrl": "https://p/a.png"})");
    const auto building = snapshot.GetAsBuildingData();
    EXPECT_EQ(building.type, "house");
    EXPECT_EQ(building.progress, 2);
    EXPECT_TRUE(building.isDamaged);
    EXPECT_EQ(building.attackerImageUrl, "https://p/a.png");
    // The snapshot has no maxProgress or upgradeCost, so these zeros are the building record's own
    // defaults, left untouched.
    EXPECT_EQ(building.maxProgress, 0);
    EXPECT_EQ(building.upgradeCost, 0);
}

}  // namespace
}  // namespace Tovu::Covel
