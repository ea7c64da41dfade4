#include "server/models/CovelsMapConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tovu::User {
namespace {

Covel::MapItemData Item(const std::string& id, const std::string& bundle) {
    Covel::MapItemData item;
    item.id = id;
    item.bundleId = bundle;
    return item;
}

// "c2" is on the map twice: the first one is the one every lookup by id finds.
void FillThreeCovels(CovelsMapConfig& map) {
    map.value.covels = {Item("c1", "b1"), Item("c2", "b2"), Item("c3", "b3"), Item("c2", "b2-again")};
}

TEST(CovelsMapConfigTest, LookupsByIdFindTheFirstMatch) {
    struct Case {
        std::string id;
        int index;
        std::optional<std::string> bundle;  // of Item(id) and GetBundleIdFromCovelId(id)
        std::string previousBundle;
    };
    const Case cases[] = {
        {"c1", 0, "b1", "b1"},  // the first covel is its own previous covel
        {"c2", 1, "b2", "b1"},  // the first of two items with that id
        {"c3", 2, "b3", "b2"},        {"nowhere", -1, std::nullopt, "b1"},  // not on the map: the first covel
        {"", -1, std::nullopt, "b1"}, {"C1", -1, std::nullopt, "b1"},       // ids compare exactly
    };
    CovelsMapConfig map;
    FillThreeCovels(map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(map.IndexOfCovelId(c.id), c.index);
        const Covel::MapItemData* item = map.Item(c.id);
        ASSERT_EQ(item != nullptr, c.bundle.has_value());
        if (item != nullptr) {
            EXPECT_EQ(item->bundleId, *c.bundle);
            EXPECT_EQ(item, &map.Item(c.index));
        }
        EXPECT_EQ(map.GetBundleIdFromCovelId(c.id), c.bundle);
        ASSERT_NE(map.PreviousCovel(c.id), nullptr);
        EXPECT_EQ(map.PreviousCovel(c.id)->bundleId, c.previousBundle);
    }
}

TEST(CovelsMapConfigTest, LookupsByPositionAndTheBundleIdsFollowTheHeldMap) {
    CovelsMapConfig map;
    FillThreeCovels(map);
    EXPECT_EQ(map.Item(3).bundleId, "b2-again");
    EXPECT_EQ(map[0].id, "c1");
    EXPECT_THROW(map.Item(4), std::out_of_range);
    EXPECT_THROW(map.Item(-1), std::out_of_range);
    EXPECT_EQ(map.CovelBundleIds(), (std::vector<std::string>{"b1", "b2", "b3", "b2-again"}));

    // A new map from the server replaces the answers at once.
    map.SetValue(Covel::CovelMapData{{Item("c9", "b9")}});
    EXPECT_EQ(map.IndexOfCovelId("c9"), 0);
    EXPECT_EQ(map.IndexOfCovelId("c1"), -1);
    EXPECT_EQ(map.CovelBundleIds(), (std::vector<std::string>{"b9"}));

    const CovelsMapConfig empty;
    EXPECT_EQ(empty.PreviousCovel("c1"), nullptr);
    EXPECT_EQ(empty.Item("c1"), nullptr);
    EXPECT_TRUE(empty.CovelBundleIds().empty());
}

}  // namespace
}  // namespace Tovu::User
