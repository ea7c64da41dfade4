/*
 * Runs several records through their derived values, validity rules and JSON forms. The tests
 * share no state: each fills its own records, member by member, by parsing JSON text or through a
 * factory method, and then checks what the records report. The building helper keeps prices fixed,
 * so the building cases differ only in progress and damage.
 */
#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "server/data/BuildingData.h"
#include "server/data/ClaimedReward.h"
#include "server/data/CovelData.h"
#include "server/data/ExternalUserData.h"
#include "server/data/NextLootTargetData.h"
#include "server/data/TargetData.h"

namespace Tovu {
namespace {

// The two prices differ so that a cost check shows which one was picked: 1000 is the upgrade, 400
// the repair.
Data::BuildingData Building(std::int32_t progress, std::int32_t maxProgress, bool damaged) {
    Data::BuildingData b;
    b.progress = progress;
    b.maxProgress = maxProgress;
    b.isDamaged = damaged;
    b.upgradeCost = 1000;
    b.fixCost = 400;
    return b;
}

TEST(BuildingDataTest, CostAndCompletion) {
    struct Case {
        std::int32_t progress, maxProgress;
        bool damaged;
        std::int64_t cost;
        bool complete;
    };
    // Damage alone decides the cost, so 2 of 4 and 4 of 4 both cost 1000 while undamaged. An
    // undamaged 0 of 0 is complete because the two numbers are equal.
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

TEST(CovelDataTest, CompletionRatioAndValidity) {
    User::CovelData covel;
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 0.0f);  // no buildings: 0, not a division failure
    EXPECT_FALSE(covel.IsValid());
    covel.id = "1";
    EXPECT_FALSE(covel.IsValid());  // a covel without buildings is not usable
    covel.buildingsState = {Building(1, 4, false), Building(3, 4, true)};
    EXPECT_TRUE(covel.IsValid());
    // (1 + 3) / (4 + 4) = 0.5; the damage on the second building does not lower the ratio.
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 0.5f);
    EXPECT_DOUBLE_EQ(covel.CovelProgressPercentage(), 50.0);
    // Here a building exists but the summed maximum is 0, so the result comes from the zero check
    // and not from a division.
    covel.buildingsState = {Building(0, 0, false)};
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 0.0f);
    // Huge numbers from the server do not overflow the sums.
    covel.buildingsState = {Building(2147483647, 2147483647, false), Building(2147483647, 2147483647, false)};
    // Both sums are 4294967294, too large for 32 bits, and their quotient is 1.
    EXPECT_FLOAT_EQ(covel.CompletionRatio(), 1.0f);
}

TEST(TargetDataTest, ValidityNeedsCovelNameAndPictureAndForLootAnAmount) {
    // The covel of a target needs only an id to be valid, so the JSON lists no buildings.
    const auto target = Engine::FromJsonText<User::NextLootTargetData>(
        R"({"covel": {"id": "3"}, "displayName": "Bot", "profileImageUrl": "https://p", "lootAmount": 0})");
    // The qualified call skips virtual dispatch and applies the base rule alone, which shows that
    // the zero amount is what makes the next check fail.
    EXPECT_TRUE(target.TargetData::IsValid());
    EXPECT_FALSE(target.IsValid());  // nothing at stake
    auto withAmount = target;
    withAmount.lootAmount = 1;
    EXPECT_TRUE(withAmount.IsValid());
    // A call through the interface still reaches the loot rule, where 1 is the smallest amount
    // that passes.
    const Core::IValidatable& asValidatable = withAmount;
    EXPECT_TRUE(asValidatable.IsValid());

    // Each text breaks one rule: no covel, an empty covel id, an empty name, no picture. Missing
    // members must parse without failing and then count as invalid.
    const char* invalid[] = {
        R"({"displayName": "Bot", "profileImageUrl": "https://p"})",
        R"({"covel": {"id": ""}, "displayName": "Bot", "profileImageUrl": "https://p"})",
        R"({"covel": {"id": "3"}, "displayName": "", "profileImageUrl": "https://p"})",
        R"({"covel": {"id": "3"}, "displayName": "Bot"})",
    };
    for (const char* text : invalid) {
        EXPECT_FALSE(Engine::FromJsonText<User::TargetData>(text).IsValid()) << text;
    }
}

TEST(ExternalUserDataTest, IdIsTheUid) {
    const auto user = Engine::FromJsonText<User::ExternalUserData>(R"({"uid": "f1", "experience": 12})");
    // Reads the id through the base interface, so the virtual override has to return the uid.
    const Core::IIdentifiable& item = user;
    EXPECT_EQ(item.Id(), "f1");
    EXPECT_EQ(user.experience, 12);
}

TEST(ClaimedRewardTest, MockRewards) {
    const auto rewards = Rewards::ClaimedReward::CreateMockRewards(500, 7);
    ASSERT_EQ(rewards.size(), 2u);
    // Comparing the full text also fixes the member order and shows that an empty source is still
    // written.
    EXPECT_EQ(Engine::ToJsonText(rewards[0]), R"({"reward":{"type":"gold","baseQuantity":500,"quantity":500,)"
                                              R"("multiplier":1},"source":""})");
    EXPECT_EQ(rewards[1].reward->type, "spins");
    EXPECT_EQ(rewards[1].reward->quantity, 7);
}

}  // namespace
}  // namespace Tovu
