/*
 * Reads a small catalogue and checks that the capitalised members, down to the nested sections and
 * banners, are filled from lower-case JSON names.
 */
#include "server/records/store/StoreData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu::Store {
namespace {

TEST(StoreDataTest, CatalogueMembersUseTheirJsonNames) {
    const auto store = Engine::FromJsonText<StoreData>(
        R"({"id": "s", "title": "Store", "sections": [{"type": "gold", "items": [{"id": "p1"}],
            "banners": [{"index": 0, "type": "mostPopular"}]}]})");
    EXPECT_EQ(store.Id, "s");
    EXPECT_EQ(store.Title, "Store");
    // Must stop the test on a wrong size, because the lines below index the first section.
    ASSERT_EQ(store.Sections.size(), 1u);
    EXPECT_EQ(store.Sections[0].SectionType, "gold");
    EXPECT_EQ(store.Sections[0].Items[0].id, "p1");
    EXPECT_EQ(store.Sections[0].Banners[0].Index, 0);
    EXPECT_EQ(store.Sections[0].Banners[0].Type, "mostPopular");
}

}  // namespace
}  // namespace Tovu::Store
