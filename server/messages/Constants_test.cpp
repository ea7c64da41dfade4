/*
 * Pins the texts that the server constants stand for and the choices made from them, so a changed
 * spelling fails a test here. The plain constant tests compare against literal texts, and some
 * lists are also checked for order. The factory tests pass such texts to the reward and story
 * factories and check the exact class that comes back, along with what was logged. The last test
 * parses JSON into spin records and checks the answers computed from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "server/data/ClaimSource.h"
#include "server/data/RewardTypes.h"
#include "server/messages/ApiParser.h"
#include "server/messages/MessagesTestSupport.h"
#include "server/messages/ReelSymbolTypes.h"
#include "server/messages/RewardItemFactory.h"
#include "server/messages/SpinResponseData.h"
#include "server/messages/SpinResultType.h"
#include "server/messages/StoryFactory.h"
#include "server/records/collectibles/CardRewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/PackType.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "server/records/covel/ActionTypes.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/CovelReportType.h"
#include "server/records/covel/LootStoryData.h"
#include "server/records/store/BannerType.h"
#include "server/records/store/PurchaseType.h"
#include "server/records/store/SpecialOfferLocations.h"

namespace Tovu {
namespace {

// Turns C strings into std::string so that EXPECT_EQ compares characters; comparing const char*
// values directly would compare addresses.
std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    // A pointer to const char* cannot become a std::string, so these braces pick the vector's
    // iterator-range constructor, not a two-element list.
    return {values.begin(), values.end()};
}

TEST(ConstantsTest, ClaimSourcesInOrder) {
    const std::vector<std::string> expected = {
        "build",
        "fix",
        "covelComplete",
        "attack",
        "superAttack",
        "loot",
        "lootBlocked",
        "superLoot",
        "superLootBlocked",
        "dailyIncome",
        "spin",
        "store",
        "facebookConnect",
        "gift",
        "inviteFriend",
        "collectibles",
        "unpack",
        "sellCard",
        "albumSetComplete",
        "tokensSequenceComplete",
        "welcomePack",
        "economyChange",
        "challenges",
        "welcomeBonus",
        "facebookWelcomeBonus",
        "superCovelComplete",
    };
    // An ASSERT, because a shorter All would otherwise be indexed past its end in the loop below.
    ASSERT_EQ(Rewards::ClaimSource::All.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Rewards::ClaimSource::All[i], expected[i]);
    }
    // This constant's name differs from its text: FacebookWelcomeConnect stands for
    // "facebookWelcomeBonus", the entry just before the last in the list above.
    EXPECT_STREQ(Rewards::ClaimSource::FacebookWelcomeConnect, "facebookWelcomeBonus");
    EXPECT_STREQ(Rewards::ClaimSource::WelcomePack, "welcomePack");
    EXPECT_STREQ(Rewards::ClaimSource::CovelComplete, "covelComplete");
}

TEST(ConstantsTest, SpinResultTypesAndReelSymbols) {
    using Slot::ReelSymbolTypes;
    using Slot::SpinResultType;
    // The texts are not uniform in style: BigGold is "big_gold" with an underscore, while reward
    // types such as "cardPack" use camel case.
    EXPECT_EQ(Texts({SpinResultType::Attack, SpinResultType::Defense, SpinResultType::Gold,
                     SpinResultType::Loot, SpinResultType::Spins, SpinResultType::BigGold,
                     SpinResultType::None, SpinResultType::Challenge}),
              Texts({"attack", "defense", "gold", "loot", "spins", "big_gold", "none", "challenge"}));
    EXPECT_EQ(
        Texts({ReelSymbolTypes::Gold, ReelSymbolTypes::Loot, ReelSymbolTypes::Spins, ReelSymbolTypes::Attack,
               ReelSymbolTypes::Defense, ReelSymbolTypes::BigGold, ReelSymbolTypes::Challenge}),
        Texts({"gold", "loot", "spins", "attack", "defense", "big_gold", "challenge"}));
}

TEST(ConstantsTest, RewardActionPackBannerAndReportTypes) {
    using Rewards::RewardTypes;
    EXPECT_EQ(Texts({RewardTypes::Gold, RewardTypes::Spins, RewardTypes::Xp, RewardTypes::Shield,
                     RewardTypes::SuperAttackProgress, RewardTypes::SuperLootProgress,
                     RewardTypes::SuperDefenseProgress, RewardTypes::Card, RewardTypes::Token,
                     RewardTypes::CardPack}),
              Texts({"gold", "spins", "xp", "shield", "superAttackProgress", "superLootProgress",
                     "superDefenseProgress", "card", "token", "cardPack"}));
    using Covel::ActionTypes;
    EXPECT_EQ(
        Texts({ActionTypes::Attack, ActionTypes::SuperAttack, ActionTypes::Loot, ActionTypes::SuperLoot}),
        Texts({"attack", "superAttack", "loot", "superLoot"}));
    EXPECT_EQ(
        Texts({Collectibles::PackType::Small, Collectibles::PackType::Medium, Collectibles::PackType::Large}),
        Texts({"small", "medium", "large"}));
    EXPECT_EQ(Texts({Store::BannerType::BestValue, Store::BannerType::MostPopular}),
              Texts({"bestValue", "mostPopular"}));
    const std::vector<std::string> reports(Covel::CovelReportType::All.begin(),
                                           Covel::CovelReportType::All.end());
    // Order counts here, since whole vectors are compared. The list holds "attackBlocked" but no
    // "lootBlocked", so the attack and loot reports are not symmetrical.
    EXPECT_EQ(reports, Texts({"attack", "superAttack", "attackBlocked", "attackSuperBlocked",
                              "superAttackSuperBlocked", "loot", "superLoot", "lootSuperBlocked",
                              "superLootSuperBlocked", "friendJoined", "firstCovelCompleted"}));
}

TEST(ConstantsTest, OfferLocationsAndPurchaseTypesAsTheirWireTexts) {
    using Store::SpecialOfferLocations;
    using Store::SpecialOfferLocationTexts;
    const std::pair<SpecialOfferLocations, const char*> locations[] = {
        {SpecialOfferLocations::OutOfCoins, "out_of_coins"},
        {SpecialOfferLocations::OutOfCoinsStore, "store_out_of_coins"},
        {SpecialOfferLocations::OutOfSpins, "out_of_spins"},
        {SpecialOfferLocations::Entry, "entry_sale"},
    };
    // Each pair is checked in both directions, so a location added to only one of the two
    // conversions would fail once it is in this table.
    for (const auto& [location, text] : locations) {
        EXPECT_EQ(SpecialOfferLocationTexts::AsString(location), text);
        EXPECT_EQ(SpecialOfferLocationTexts::FromString(text), location);
    }
    // Entry must keep the number 3, so inserting a value ahead of it in the enum fails here.
    EXPECT_EQ(static_cast<int>(SpecialOfferLocations::Entry), 3);
    // Matching is case-sensitive, and an unknown text gives nullopt instead of a default location.
    EXPECT_EQ(SpecialOfferLocationTexts::FromString("Entry_Sale"), std::nullopt);

    EXPECT_EQ(Store::PurchaseTypeExtenstion::AsString(Store::PurchaseType::IAP), "IAP");
    EXPECT_EQ(Store::PurchaseTypeExtenstion::AsString(Store::PurchaseType::IGC), "IGC");
    EXPECT_EQ(Store::PurchaseTypeExtenstion::FromString("IGC"), Store::PurchaseType::IGC);
    EXPECT_EQ(Store::PurchaseTypeExtenstion::FromString("iap"), std::nullopt);
}

// Inherits the record type registration done in SetUp and the log capture that the factory tests
// query.
class FactoriesTest : public Services::API::Testing::RecordsTest {};

TEST_F(FactoriesTest, RewardItemFactoryMakesTheClassOfEachRewardKind) {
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
        // Stops before the dereference below; typeid on a dereferenced null pointer to a
        // polymorphic type throws std::bad_typeid.
        ASSERT_NE(item, nullptr);
        // Compares the exact dynamic type, so a subclass returned where a plain RewardItem is
        // expected fails as well.
        EXPECT_EQ(typeid(*item), *expected);
        EXPECT_EQ(item->type, "");  // empty: the reader fills it
    }
    // Must come before the "Gold" call, which writes a warning and would leave the captured log
    // non-empty.
    EXPECT_TRUE(LoggedLines().empty());
    // Kinds are matched case-sensitively: "gold" makes an item, while "Gold" gives null and a
    // logged message.
    EXPECT_EQ(Rewards::RewardItemFactory::CreateInstance("Gold"), nullptr);
    EXPECT_TRUE(Logged("Item type Gold is not supported for RewardItem"));
}

TEST_F(FactoriesTest, StoryFactoryMakesAttackLootOrPlainStories) {
    // The blocked loot texts split: "lootSuperBlocked" gives LootStoryData, but "lootBlocked"
    // gives plain StoryData. On the attack side, "attackBlocked" still gives AttackStoryData.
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
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(typeid(*story), *expected);
    }
    // Texts without a class of their own, the empty one included, fall back to StoryData silently,
    // unlike an unsupported reward kind.
    EXPECT_TRUE(LoggedLines().empty());
}

TEST(SpinRecordsTest, ResultValidityAndReplyQueries) {
    // Three reels with a type pass. Two reels, an empty list, a missing list, and four reels
    // without a type all fail.
    const std::pair<const char*, bool> results[] = {
        {R"({"type": "gold", "reels": ["gold", "gold", "gold"]})", true},
        {R"({"type": "gold", "reels": ["gold", "gold"]})", false},
        {R"({"type": "gold", "reels": []})", false},
        {R"({"type": "gold"})", false},
        {R"({"reels": ["a", "b", "c", "d"]})", false},
    };
    for (const auto& [text, valid] : results) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Services::API::ApiParser::Parse<Slot::SpinResult>(text).IsValid(), valid);
    }

    const auto spin = Services::API::ApiParser::Parse<Slot::Response::SpinResponseData>(R"({
        "spinResult": {"type": "gold", "reels": ["gold", "challenge", "gold"]},
        "claimedRewards": [{"reward": {"type": "gold", "quantity": 100}, "source": "spin"},
                           {"reward": {"type": "spins", "quantity": 5}, "source": "spin"},
                           {"reward": {"type": "gold", "quantity": 250}, "source": "challenges"}]})");
    // Sums gold rewards whatever their source: 100 from the spin plus 250 from challenges is 350,
    // and the 5 spins are left out.
    EXPECT_EQ(spin.GetGoldAmount(), 350);
    // One "challenge" among the three reels is enough, even though the result type is "gold".
    EXPECT_TRUE(spin.HasChallengeSymbols());
    // A default reply holds neither a result nor rewards, so both queries must cope with missing
    // blocks and answer 0 and false.
    const Slot::Response::SpinResponseData empty;
    EXPECT_EQ(empty.GetGoldAmount(), 0);
    EXPECT_FALSE(empty.HasChallengeSymbols());
}

}  // namespace
}  // namespace Tovu
