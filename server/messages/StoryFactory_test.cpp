/*
 * Checks which class StoryFactory creates for each story type by comparing the runtime type of the
 * new object with the expected one.
 */
#include "server/messages/StoryFactory.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>

#include "server/messages/MessagesTestSupport.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/LootStoryData.h"
#include "server/records/covel/StoryData.h"

namespace Tovu {
namespace {

class StoryFactoryTest : public Services::API::Testing::RecordsTest {};

TEST_F(StoryFactoryTest, StoryFactoryMakesAttackLootOrPlainStories) {
    // The near misses matter: "lootSuperBlocked" gives a loot story, while "lootBlocked" and
    // "superLootBlocked" give the plain one, as the empty text does.
    const std::pair<const char*, const std::type_info*> cases[] = {
        {"attack", &typeid(Covel::AttackStoryData)},
        {"attackBlocked", &typeid(Covel::AttackStoryData)},
        {"attackSuperBlocked", &typeid(Covel::AttackStoryData)},
        {"superAttack", &typeid(Covel::AttackStoryData)},
        {"superAttackSuperBlocked", &typeid(Covel::AttackStoryData)},
        {"loot", &typeid(Covel::LootStoryData)},
        {"superLoot", &typeid(Covel::LootStoryData)},
        {"lootSuperBlocked", &typeid(Covel::LootStoryData)},
        {"superLootSuperBlocked", &typeid(Covel::LootStoryData)},
        {"lootBlocked", &typeid(Covel::StoryData)},
        {"superLootBlocked", &typeid(Covel::StoryData)},
        {"", &typeid(Covel::StoryData)},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        const auto story = Rewards::StoryFactory::CreateInstance(type);
        // Stops before the dereference below, since typeid on a null pointer's target throws
        // std::bad_typeid.
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(typeid(*story), *expected);
    }
    // Falling back to the plain story is a normal outcome and must not log anything.
    EXPECT_TRUE(LoggedLines().empty());
}

}  // namespace
}  // namespace Tovu
