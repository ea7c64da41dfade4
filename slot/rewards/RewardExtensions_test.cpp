/*
 * Covers the typed item lookups, the search by claim source and the move onto the rewards layer.
 * The lookup tests work on small literal lists in which types or sources repeat, so that first
 * match, order and omission each show in the result. The last test builds a canvas and adds the
 * service and the layer one after the other, because the move does nothing until both exist.
 */
#include "slot/rewards/RewardExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/ScopedGlobal.h"
#include "core/ui/RewardLayerMove.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "slot/rewards/RewardsService.h"
#include "slot/rewards/RewardsTopBar.h"

namespace Tovu::Rewards {
namespace {

using Collectibles::PackRewardItem;

std::shared_ptr<RewardItem> Item(const std::string& type, std::int64_t quantity) {
    auto item = std::make_shared<RewardItem>();
    item->type = type;
    item->quantity = quantity;
    return item;
}
// Returned as the base pointer although the object is a PackRewardItem, so the lookups have to
// recover the class by a dynamic cast.
std::shared_ptr<RewardItem> Pack(const std::string& packType) {
    auto item = std::make_shared<PackRewardItem>();
    item->type = "cardPack";
    item->packType = packType;
    return item;
}
ClaimableRewards Entry(const std::string& token, const std::string& source) {
    ClaimableRewards entry;
    entry.claimToken = token;
    entry.source = source;
    return entry;
}
// Reduces entries to their tokens, which are unique within the test list, so one comparison checks
// both which entries came back and in what order.
std::vector<std::string> TokensOf(const std::vector<ClaimableRewards>& entries) {
    std::vector<std::string> tokens;
    for (const auto& e : entries) {
        tokens.push_back(e.claimToken);
    }
    return tokens;
}

TEST(RewardExtensionsTest, TheFirstItemOfATypeComesAsTheClassAskedFor) {
    // Two items of each type with different contents, so returning the later one would show: 7 in
    // place of 5, or large in place of small.
    const RewardItemList rewards{Item("gold", 5), Pack("small"), Item("gold", 7), Pack("large")};
    const auto gold = RewardExtensions::GetRewardItemByType<RewardItem>(rewards, "gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->quantity, 5);
    const auto pack = RewardExtensions::GetRewardItemByType<PackRewardItem>(rewards, "cardPack");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->packType, "small");
    EXPECT_EQ(RewardExtensions::GetRewardItemByType<RewardItem>(rewards, "spins"), nullptr);
    // The search stops at the first item of the type and casts that one; a failed cast gives null
    // and does not throw.
    EXPECT_EQ(RewardExtensions::GetRewardItemByType<PackRewardItem>(rewards, "gold"), nullptr)
        << "the first gold item is not a pack";
    EXPECT_EQ(RewardExtensions::GetRewardItemByType<RewardItem>({}, "gold"), nullptr);
}

TEST(RewardExtensionsTest, ItemsOfSeveralTypesKeepTheirOrder) {
    const RewardItemList rewards{Item("gold", 1), Pack("small"), Item("xp", 2), Item("spins", 3),
                                 Pack("medium")};
    // The types are asked for in the opposite order to the list. Gold still comes first, because
    // the result follows the items.
    const auto economy = RewardExtensions::GetRewardItemsByType<RewardItem>(rewards, {"spins", "gold"});
    ASSERT_EQ(economy.size(), 2u);
    EXPECT_EQ(economy[0]->type, "gold");
    EXPECT_EQ(economy[1]->type, "spins");
    const auto packs = RewardExtensions::GetRewardItemsByType<PackRewardItem>(rewards, {"cardPack"});
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0]->packType, "small");
    EXPECT_EQ(packs[1]->packType, "medium");
    EXPECT_TRUE(RewardExtensions::GetRewardItemsByType<RewardItem>({}, {"gold"}).empty());
    // An empty list of types matches nothing; it does not mean every type.
    EXPECT_TRUE(RewardExtensions::GetRewardItemsByType<RewardItem>(rewards, {}).empty());
}

TEST(RewardExtensionsTest, AnItemOfAnAskedTypeButAnotherClassFails) {
    // The pack converts and is collected first, then the gold item matches an asked type but fails
    // the cast. The call throws, so the caller gets no partial result.
    const RewardItemList rewards{Pack("small"), Item("gold", 1)};
    EXPECT_THROW(RewardExtensions::GetRewardItemsByType<PackRewardItem>(rewards, {"cardPack", "gold"}),
                 Engine::InvalidCastException);
}

TEST(RewardExtensionsTest, ClaimableEntriesAreFoundBySource) {
    const std::vector<ClaimableRewards> entries{Entry("a", "economyChange"),
                                                Entry("b", "tokensSequenceComplete"),
                                                Entry("c", "economyChange"), Entry("d", "welcomeBonus")};
    const auto first = RewardExtensions::GetClaimableRewardBySource(entries, "economyChange");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->claimToken, "a");
    EXPECT_FALSE(RewardExtensions::GetClaimableRewardBySource(entries, "covelComplete").has_value());
    EXPECT_FALSE(RewardExtensions::GetClaimableRewardBySource({}, "economyChange").has_value());

    // Asked for welcomeBonus first, yet a and c come before d, as in the entries.
    EXPECT_EQ(
        TokensOf(RewardExtensions::GetClaimableRewardsBySource(entries, {"welcomeBonus", "economyChange"})),
        (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(TokensOf(RewardExtensions::GetClaimableRewardsBySource(entries, {"tokensSequenceComplete"})),
              (std::vector<std::string>{"b"}));
    EXPECT_TRUE(RewardExtensions::GetClaimableRewardsBySource({}, {"economyChange"}).empty());
}

TEST(RewardExtensionsTest, AnElementMovesOntoTheRewardsLayerOfTheRegisteredServiceAndBack) {
    Engine::EngineHarness h;
    // Starts from an empty service locator, so no service from elsewhere can provide a layer, and
    // sets the global back to null at the end.
    Testing::ScopedGlobal locator(&Services::ServiceLocator::set_Current,
                                  std::make_shared<Services::ServiceLocator>(), nullptr);
    h.scene();
    Engine::Transform* screen = Engine::UiFactory::CreateCanvas("Screen")->transform();
    Engine::Transform* counter = Engine::UiFactory::CreateRect("Counter", screen, {100, 50}, {-100, 400});
    // Without a layer the element must keep its parent and nothing may throw.
    RewardExtensions::HighlightReward(counter);
    EXPECT_EQ(counter->parent(), screen) << "no rewards service";

    auto rewards = std::make_shared<RewardsService>();
    // Registered under the interface, since that is the type the lookup asks the locator for.
    Services::ServiceLocator::Current()->Register<IRewardsService>(rewards);
    RewardExtensions::HighlightReward(counter);
    EXPECT_EQ(counter->parent(), screen) << "no rewards layer";

    // The bar is created after the service was registered and no call here ties the two, so the
    // layer has to be found at the moment of the move.
    auto* layer = Engine::GameObject::CreateUI("RewardsLayer", screen)->AddComponent<RewardsTopBar>();
    RewardExtensions::HighlightReward(counter);
    EXPECT_EQ(counter->parent(), layer->transform());
    // The move changes the object's layer number as well as its parent, and RestoreReward has to
    // bring back both.
    EXPECT_EQ(counter->gameObject()->layer(), UI::RewardLayerMove::kDialogsLayer);
    RewardExtensions::RestoreReward(counter);
    EXPECT_EQ(counter->parent(), screen);
    EXPECT_EQ(counter->gameObject()->layer(), 0);
}

}  // namespace
}  // namespace Tovu::Rewards
