/*
 * Checks that the pack ids follow the order of the JSON array.
 */
#include "server/records/covel/CovelMapData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Covel {
namespace {

TEST(CovelMapDataTest, BundleIdsInMapOrder) {
    const auto map = Engine::FromJsonText<CovelMapData>(
        R"({"covels": [{"id": "1", "bundleId": "c1"}, {"id": "2", "bundleId": "c2", "isSuper": true}]})");
    EXPECT_EQ(map.CovelBundleIds(), (std::vector<std::string>{"c1", "c2"}));
    EXPECT_TRUE(map.covels[1].isSuper);
    // A map without covels gives an empty list, so a caller needs no special case for it.
    EXPECT_TRUE(CovelMapData{}.CovelBundleIds().empty());
}

}  // namespace
}  // namespace Tovu::Covel
