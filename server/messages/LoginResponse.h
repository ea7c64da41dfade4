#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/data/ExternalUserData.h"
#include "server/data/LeaderboardsData.h"
#include "server/data/NextLootTargetData.h"
#include "server/data/RewardItem.h"
#include "server/data/TargetData.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/collectibles/AlbumData.h"
#include "server/records/collectibles/PackData.h"
#include "server/records/collectibles/TokensData.h"
#include "server/records/covel/CovelMapData.h"
#include "server/records/covel/CovelReportData.h"
#include "server/records/covel/DailyIncome.h"
#include "server/records/covel/UserStoryData.h"
#include "server/records/social/ChallengesConfigData.h"
#include "server/records/social/ChallengesStateData.h"
#include "server/records/social/DailyGiftsData.h"
#include "server/records/social/FriendRewardsData.h"
#include "server/records/social/UserGiftsData.h"
#include "server/records/store/SpecialOfferData.h"
#include "server/records/store/StoreData.h"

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

    // Why the game cannot start from this reply, or empty when it can: it needs a player block that a game
    // starts from (UserDataResponse::StartError). The API client refuses such a reply as a failed login
    // before anything of it is stored, so the player sees the failed login's popup, never an empty game.
    std::string ValidationError() const;
};

}  // namespace Tovu::Services::API::Response
