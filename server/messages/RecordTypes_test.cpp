/*
 * Feeds small JSON replies through the operations' ParseReply and checks which class each "type"
 * text yields for rewards, slot actions and stories. The fixture captures the log, which matters
 * because an unlisted reward must leave a warning while an unlisted action or story must not.
 * Logged looks for a piece of text and LoggedLines gives the captured lines; the info lines of the
 * action switch are read from capture_ instead, as LoggedLines does not hold them.
 */
#include "server/messages/RecordTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>

#include "server/messages/ApiOperationRecords.h"
#include "server/messages/MessagesTestSupport.h"
#include "server/records/collectibles/CardRewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/covel/AttackActionResponse.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/LootActionResponse.h"
#include "server/records/covel/LootStoryData.h"

namespace Tovu::Services::API {
namespace {

using Testing::RecordsTest;

class RecordTypesTest : public RecordsTest {};

// Covers both places where a reward can be lost: inside a reward array, where just that element
// goes, and as the single reward of a claimed entry, where the whole entry goes with it.
TEST_F(RecordTypesTest, UnknownRewardTypesAreLeftOutWithAWarning) {
    const auto reply = Operations::ClaimRewards.ParseReply(R"({
        "claimableRewards": [{"claimToken": "t", "source": "spin", "rewards": [
            {"type": "gold", "quantity": 1}, {"type": "Gold", "quantity": 2}, {"quantity": 3},
            {"type": "mystery"}, {"type": "card", "id": "c1", "rarity": 2}]}],
        "claimedRewards": [{"reward": {"type": "mystery"}, "source": "spin"},
                           {"source": "gift"},
                           {"reward": {"type": "spins", "quantity": 4}, "source": "spin"}]})");
    ASSERT_TRUE(reply.claimableRewards);
    const auto& rewards = (*reply.claimableRewards)[0].rewards;
    // Of the five elements sent, "Gold", the untyped one and "mystery" are dropped. The card, sent
    // at index 4, therefore moves up to index 1.
    ASSERT_EQ(rewards.size(), 2u);  // never kept as null
    EXPECT_EQ(rewards[0]->quantity, 1);
    const auto card = std::dynamic_pointer_cast<Collectibles::CardRewardItem>(rewards[1]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->id, "c1");
    EXPECT_EQ(card->rarity, 2);

    ASSERT_TRUE(reply.claimedRewards);
    // The "mystery" entry and the entry with no reward at all are both removed, which leaves the
    // spins entry at index 0.
    ASSERT_EQ(reply.claimedRewards->size(), 1u);
    EXPECT_EQ((*reply.claimedRewards)[0].reward->type, "spins");

    EXPECT_TRUE(Logged("Item type Gold is not supported for RewardItem"));
    // The index in the path is the position in the JSON array: "Gold" is the second element sent.
    EXPECT_TRUE(Logged("claimableRewards[0].rewards[1]"));
    EXPECT_TRUE(Logged("Item type mystery is not supported for RewardItem"));
    EXPECT_TRUE(Logged("claimedRewards[0].reward"));
    // A dropped entry gives a second warning that names its source, on top of the one about the
    // item type. The "gift" entry has no reward object, and this is the warning expected for it.
    EXPECT_TRUE(Logged("A claimed reward of source \"spin\" has no known reward"));
    EXPECT_TRUE(Logged("A claimed reward of source \"gift\" has no known reward"));
}

TEST_F(RecordTypesTest, ALongUnknownTypeIsShortenedInTheWarning) {
    const std::string longType(5000, 'x');
    Operations::BuyIGCProduct.ParseReply(R"({"rewards": [{"type": ")" + longType + R"("}]})");
    ASSERT_EQ(LoggedLines().size(), 1u);
    // The 5000 characters shrink to 67, and with the fixed words and the path the message comes to
    // roughly 150, which leaves some room below the limit.
    EXPECT_LT(LoggedLines()[0].size(), 200u);
}

TEST_F(RecordTypesTest, ActionsAreReadIntoTheClassOfTheirType) {
    struct Case {
        const char* type;
        const char* expectedClass;
    };
    // "Attack" with a capital is expected to be plain, which pins the match as case-sensitive.
    const Case cases[] = {
        {"attack", "attack"}, {"superAttack", "attack"}, {"loot", "loot"}, {"superLoot", "loot"},
        {"Attack", "plain"},  {"none", "plain"},         {"", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // One body serves all the rows: it holds members of both the attack and the loot record,
        // so each class has to pick out its own and ignore the others.
        const auto spin = Operations::Spin.ParseReply(std::string(R"({"actionData": {"type": ")") + c.type +
                                                      R"(", "betMulti": 3, "revengeList": [{"uid": "r"}],
                                                      "wheel": [0.5, 0.5], "numberOfSpins": 2}})");
        ASSERT_NE(spin.actionData, nullptr);
        EXPECT_EQ(spin.actionData->type, c.type);
        const auto info = capture_.Console(Engine::LogType::Info);
        // The whole line is compared, so the type text must arrive unchanged; none of these types
        // is long enough to be shortened or has braces.
        EXPECT_NE(std::find(info.begin(), info.end(), std::string("CreateInstanceByType: Got ") + c.type),
                  info.end());
        EXPECT_EQ(spin.actionData->betMulti, 3);
        const auto attack = std::dynamic_pointer_cast<Covel::AttackActionResponse>(spin.actionData);
        const auto loot = std::dynamic_pointer_cast<Covel::LootActionResponse>(spin.actionData);
        const std::string expected = c.expectedClass;
        // Both casts are checked in both directions, so a plain action passes only if it is
        // neither an attack nor a loot.
        EXPECT_EQ(attack != nullptr, expected == "attack");
        EXPECT_EQ(loot != nullptr, expected == "loot");
        if (attack) {
            EXPECT_EQ(attack->revengeList.size(), 1u);
        }
        if (loot) {
            // Revenge members are not members of the loot action: they are dropped.
            EXPECT_EQ(loot->numberOfSpins, 2);
            EXPECT_EQ(ApiParser::ToJson(*loot).find("revengeList"), std::string::npos);
        }
    }
    // The missing type reads as the plain action too.
    const auto untyped = Operations::AttackChange.ParseReply(R"({"actionData": {"betMulti": 1}})");
    ASSERT_NE(untyped.actionData, nullptr);
    // typeid demands exactly the base class; a cast to ActionResponse would also succeed for an
    // attack or a loot.
    EXPECT_EQ(typeid(*untyped.actionData), typeid(Response::ActionResponse));
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(RecordTypesTest, StoriesAreReadIntoTheClassOfTheirType) {
    // Blocked stories do not all follow their base type: "lootSuperBlocked" is a loot story, but
    // "lootBlocked" is a plain one.
    const std::map<std::string, std::string> cases = {
        {"attack", "attack"},
        {"superAttack", "attack"},
        {"attackBlocked", "attack"},
        {"attackSuperBlocked", "attack"},
        {"superAttackSuperBlocked", "attack"},
        {"loot", "loot"},
        {"superLoot", "loot"},
        {"lootSuperBlocked", "loot"},
        {"superLootSuperBlocked", "loot"},
        {"lootBlocked", "plain"},
        {"superLootBlocked", "plain"},
        {"friendJoined", "plain"},
        {"firstCovelCompleted", "plain"},
        {"somethingNew", "plain"},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        const auto build =
            Operations::Build.ParseReply(R"({"covelStoryData": [{"uid": "o", "stories": [{"type": ")" + type +
                                         R"(", "isRead": true, "actionInfo": {"amount": 7}}]}]})");
        ASSERT_TRUE(build.covelStoryData);
        ASSERT_EQ((*build.covelStoryData)[0].stories.size(), 1u);
        const auto& story = (*build.covelStoryData)[0].stories[0];
        EXPECT_TRUE(story->isRead);
        // The type text is kept even for a plain story, so "somethingNew" can still be told from
        // "friendJoined".
        EXPECT_EQ(story->type, type);
        EXPECT_EQ(std::dynamic_pointer_cast<Covel::AttackStoryData>(story) != nullptr, expected == "attack");
        const auto loot = std::dynamic_pointer_cast<Covel::LootStoryData>(story);
        EXPECT_EQ(loot != nullptr, expected == "loot");
        if (loot) {
            EXPECT_EQ(loot->actionInfo.amount, 7);
        }
    }
    // Falling back to the plain story is silent, unlike the dropping of an unknown reward.
    EXPECT_TRUE(LoggedLines().empty());
}

// Repeats the registration, then reads one known and one unknown reward to show that the classes
// and the handler still work.
TEST_F(RecordTypesTest, RegisteringTwiceChangesNothing) {
    Server::RegisterRecordTypes();
    Server::RegisterRecordTypes();
    const auto reply = Operations::BuyIGCProduct.ParseReply(
        R"({"rewards": [{"type": "cardPack", "packType": "large"}, {"type": "nope"}]})");
    ASSERT_TRUE(reply.rewards);
    ASSERT_EQ(reply.rewards->size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<Collectibles::PackRewardItem>((*reply.rewards)[0]), nullptr);
    // A handler that piled up with each registration would log the one unknown type more than
    // once.
    EXPECT_EQ(LoggedLines().size(), 1u);
}

}  // namespace
}  // namespace Tovu::Services::API
