#pragma once

#include "testserver/Model.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovu::TestServer {

struct CovelInfo {
    std::string id;
    std::string bundleId;
    int income = 0;
    bool isSuper = false;
    std::string version = "1";
};

struct BotInfo {
    std::string uid;
    std::string displayName;
    std::string profileImageUrl;
    int covelIndex = 0;
    std::int64_t gold = 0;
    int shields = 0;
    std::int64_t xp = 0;
    std::vector<int> progress;
};

struct Price {
    std::int64_t quantity = 0;
    std::string type;
};

struct PackageInfo {
    std::string id;
    std::string purchaseType = "IAP";  // "IAP" or "IGC"
    std::vector<Price> price;
    std::vector<Reward> rewards;
};

struct StoreSectionInfo {
    std::string type;
    std::vector<std::string> itemIds;
    std::vector<std::pair<int, std::string>> banners;  // item index, banner type
};

struct OfferInfo {
    PackageInfo package;
    std::string name;
    std::string bundleId;
    std::vector<std::string> locations;
    bool hasIconIndicator = false;
    std::int64_t durationSeconds = 0;
    int purchaseLimit = 0;
};

struct CardInfo {
    std::string id;
    int rarity = 1;
    int unlocksAtCovelId = 1;
};

struct SetInfo {
    std::string id;
    int unlocksAtCovelId = 1;
    std::vector<Reward> rewards;
    std::vector<CardInfo> cards;
};

struct ChallengeGoal {
    int target = 0;
    std::vector<Reward> rewards;
};

struct ChallengeInfo {
    std::string id;
    std::string bundleId;
    std::int64_t durationSeconds = 0;
    std::map<std::string, int> progressValues;
    std::vector<ChallengeGoal> goals;
    std::vector<Reward> finalRewards;
    std::string slotSymbol;
};

struct CampaignInfo {
    std::string code;
    std::int64_t expiresMs = 0;
    std::vector<Reward> rewards;
};

struct FriendStep {
    int minFriendsThreshold = 0;
    std::vector<Reward> rewards;
};

// A test identity of the local social directory that stands in for the two sign-in providers.
struct SocialIdentity {
    std::string provider;
    std::string id;
    std::string name;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string picture;
    std::vector<std::string> friends;  // provider user ids
};

// The world's data: built-in defaults, optionally patched by a JSON file (objects merge member by member,
// arrays and values replace). Text may hold "{BASE_URL}", which replies turn into the server's address.
struct WorldConfig {
    // Player start.
    std::int64_t startGold = 10000;
    int startSpins = 50;
    int maxSpins = 50;
    int fillAmount = 5;
    std::int64_t fillIntervalSeconds = 300;
    int maxShields = 3;
    int attackPetMax = 5, lootPetMax = 5, defensePetMax = 5;
    std::int64_t superModeSeconds = 600;
    int betMaxStepPerCovel = 10;
    std::string defaultPicture;
    std::vector<Reward> welcomeBonus;
    std::vector<Reward> facebookConnect;

    // Slot.
    std::vector<std::pair<std::string, int>> spinWeights;
    std::int64_t spinGoldBase = 100;
    int bigGoldFactor = 5;
    int spinSpinsBase = 5;

    // Attack and loot.
    std::int64_t attackGoldBase = 5000;
    int blockedDivisor = 4;
    std::vector<double> lootWheel;
    double lootStakeShare = 0.2;
    int superLootSpins = 3;
    std::int64_t minLootGold = 1000;

    // Covels.
    std::vector<CovelInfo> covels;
    std::vector<std::string> buildingTypes;
    std::vector<std::int64_t> buildingBaseCosts;
    int maxProgress = 4;
    std::int64_t xpPerBuild = 10;
    std::vector<Reward> covelComplete;
    std::vector<Reward> superCovelComplete;
    double incomeMultiplier = 1.0;
    std::int64_t incomePeriodSeconds = 86400;
    std::vector<BotInfo> bots;

    // Store.
    std::string storeId = "store";
    std::string storeTitle = "Store";
    std::vector<StoreSectionInfo> sections;
    std::map<std::string, PackageInfo> packages;
    std::map<std::string, std::string> packagesMap;
    std::vector<OfferInfo> offers;

    // Album.
    std::vector<SetInfo> sets;
    std::vector<std::vector<Reward>> cardSellRewards;  // index rarity - 1
    std::map<std::string, int> packCards;              // pack type -> cards in one pack
    std::vector<int> rarityWeights;                    // index rarity - 1
    double tokenChance = 0.3;
    std::string tokenWord = "TOVU";
    std::int64_t tokenSeconds = 7 * 86400;
    std::vector<Reward> tokenRewards;

    // Live features.
    ChallengeInfo challenge;
    std::vector<CampaignInfo> campaigns;
    std::vector<FriendStep> friendSteps;
    int userMaxFriends = 20;
    std::vector<std::vector<Reward>> dailyGiftDays;
    std::int64_t giftGold = 5000, giftSpins = 5;
    std::int64_t giftCooldownGold = 86400, giftCooldownSpins = 86400;

    std::vector<std::string> avatars;
    std::vector<SocialIdentity> socialIdentities;
    nlohmann::json remoteConfig = nlohmann::json::object();

    static nlohmann::json DefaultDocument();
    // Parses a merged document; throws std::runtime_error naming the bad member.
    static WorldConfig FromDocument(const nlohmann::json& document);
    // Defaults patched with the file at path (empty path: defaults only).
    // The built-in world data, patched by the file at `path` and then by `patchText` (either may be empty).
    static WorldConfig Load(const std::string& path, const std::string& patchText = "");

    const CovelInfo& Covel(int index) const { return covels.at(static_cast<std::size_t>(index)); }
    const SocialIdentity* FindIdentity(const std::string& provider, const std::string& id) const;
    const OfferInfo* FindOffer(const std::string& id) const;
    const SetInfo* FindSetOfCard(const std::string& cardId, const CardInfo** card) const;
};

}  // namespace Tovu::TestServer
