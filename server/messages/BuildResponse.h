#pragma once

#include <optional>
#include <vector>

#include "collectibles/data/AlbumData.h"
#include "collectibles/data/PackData.h"
#include "collectibles/data/TokensData.h"
#include "covel/data/CovelMapData.h"
#include "covel/data/CovelReportData.h"
#include "covel/data/DailyIncome.h"
#include "covel/data/UserStoryData.h"
#include "engine/data/Json.h"
#include "server/data/BuildingData.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "store/data/SpecialOfferData.h"
#include "store/data/StoreData.h"

namespace Tovu::Covel {

// The reply of "/build".
struct BuildResponse {
    bool shouldMoveToNextCovel = false;  // this build completed the covel
    std::optional<Services::API::Response::UserDataResponse> userData;
    std::optional<Data::BuildingData> newBuildingState;
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<std::vector<CovelReportData>> covelReportData;
    std::optional<std::vector<UserStoryData>> covelStoryData;
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;
    std::optional<CovelMapData> covelMapData;
    std::optional<DailyIncome> dailyIncome;
    std::optional<Store::StoreData> storeData;
    std::optional<std::vector<Store::SpecialOfferData>> specialOffers;
    std::optional<Collectibles::AlbumData> albumData;
    std::optional<Collectibles::TokensData> tokensData;
    std::optional<Collectibles::PacksData> packsData;

    TOVU_JSON_RECORD(BuildResponse, (shouldMoveToNextCovel), (userData), (newBuildingState), (claimedRewards),
                     (covelReportData), (covelStoryData), (claimableRewards), (covelMapData), (dailyIncome),
                     (storeData), (specialOffers), (albumData), (tokensData), (packsData))
};

}  // namespace Tovu::Covel
