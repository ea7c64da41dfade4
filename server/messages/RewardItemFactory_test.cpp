/*
 * Checks that the factory returns the exact class for each of the ten reward kinds without
 * logging, and that a text differing only in case gives null and an error.
 */
#include "server/messages/RewardItemFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>

#include "server/messages/MessagesTestSupport.h"
#include "server/records/collectibles/CardRewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/TokenRewardItem.h"

namespace Tovu {
namespace {

class RewardItemFactoryTest : public Services::API::Testing::RecordsTest {};

TEST_F(RewardItemFactoryTest, RewardItemFactoryMakesTheClassOfEachRewardKind) {
    // The table holds pointers because std::type_info cannot be copied.
    const std::pair<const char*, const std::type_info*> cases[] = {
        {"gold", &typeid(Rewards::RewardItem)},
        {"spins", &typeid(Rewards::RewardItem)},
        {"xp", &typeid(Rewards::RewardItem)},
        {"shield", &typeid(Rewards::RewardItem)},
        {"superAttackProgress", &typeid(Rewards::RewardItem)},
        {"superLootProgress", &typeid(Rewards::RewardItem)},
        {"superDefenseProgress", &typeid(Rewards::RewardItem)},
        {"card", &typeid(Collectibles::CardRewardItem)},
        {"token", &typeid(Collectibles::TokenRewardItem)},
        {"cardPack", &typeid(Collectibles::PackRewardItem)},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        const auto item = Rewards::RewardItemFactory::CreateInstance(type);
        ASSERT_NE(item, nullptr);
        // Comparing typeid catches a derived object returned for a plain kind, which a cast to
        // RewardItem would let through.
        EXPECT_EQ(typeid(*item), *expected);
        EXPECT_EQ(item->type, "");  // empty: the reader fills it
    }
    // This must come before the failing call below, which adds a line to the captured log.
    EXPECT_TRUE(LoggedLines().empty());
    EXPECT_EQ(Rewards::RewardItemFactory::CreateInstance("Gold"), nullptr);
    EXPECT_TRUE(Logged("Item type Gold is not supported for RewardItem"));
}

}  // namespace
}  // namespace Tovu
