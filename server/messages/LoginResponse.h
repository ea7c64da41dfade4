#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collectibles/data/AlbumData.h"
#include "collectibles/data/PackData.h"
#include "collectibles/data/TokensData.h"
#include "covel/data/CovelMapData.h"
#include "covel/data/CovelReportData.h"
#include "covel/data/DailyIncome.h"
#include "covel/data/UserStoryData.h"
#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/data/ExternalUserData.h"
#include "server/data/LeaderboardsData.h"
#include "server/data/NextLootTargetData.h"
#include "server/data/RewardItem.h"
#include "server/data/TargetData.h"
#include "server/messages/UserDataResponse.h"
#include "social/data/ChallengesConfigData.h"
#include "social/data/ChallengesStateData.h"
#include "social/data/DailyGiftsData.h"
#include "social/data/FriendRewardsData.h"
#include "social/data/UserGiftsData.h"
#include "store/data/SpecialOfferData.h"
#include "store/data/StoreData.h"

namespace Tovu::Services::API::Response {

// The reply of the three login operations.
struct LoginResponse {
    std::optional<UserDataResponse> userData;
    std::optional<std::vector<User::ExternalUserData>> friendsData;
    std::optional<Covel::CovelMapData> covelMapData;
    std::optional<Covel::DailyIncome> dailyIncome;
    std::optional<LeaderboardsData> leaderboards;
    std::optional<Social::UserGiftsData> userGiftsData;
    std::optional<User::NextLootTargetData> nextLootTarget;
    bool isNewUser = false;  // this login created the account
    std::optional<Store::StoreData> storeData;
    std::optional<std::vector<Store::SpecialOfferData>> specialOffers;
    std::optional<std::map<std::string, std::string>> packagesMap;  // package id -> store product id
    std::optional<User::TargetData> nextAttackTarget;
    std::optional<Social::FriendRewardsData> friendRewards;
    std::optional<std::vector<Covel::CovelReportData>> covelReportData;
    std::optional<std::vector<Covel::UserStoryData>> covelStoryData;
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;
    std::optional<Rewards::RewardItemList> fbLinkRewards;  // what linking Facebook would grant
    std::optional<Social::DailyGiftsData> dailyGifts;
    std::optional<Collectibles::AlbumData> albumData;
    std::optional<Collectibles::TokensData> tokensData;
    std::optional<Collectibles::PacksData> packsData;
    std::optional<Challenges::ChallengesConfigData> challengesConfigData;
    std::optional<Challenges::ChallengesStateData> challengesStateData;

    TOVU_JSON_RECORD(LoginResponse, (userData), (friendsData), (covelMapData), (dailyIncome), (leaderboards),
                     (userGiftsData), (nextLootTarget), (isNewUser), (storeData), (specialOffers),
                     (packagesMap), (nextAttackTarget), (friendRewards), (covelReportData), (covelStoryData),
                     (claimedRewards), (claimableRewards), (fbLinkRewards), (dailyGifts), (albumData),
                     (tokensData), (packsData), (challengesConfigData), (challengesStateData))
};

}  // namespace Tovu::Services::API::Response
