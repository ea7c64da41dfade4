#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/BuildingData.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/collectibles/AlbumData.h"
#include "server/records/collectibles/PackData.h"
#include "server/records/collectibles/TokensData.h"
#include "server/records/covel/CovelMapData.h"
#include "server/records/covel/CovelReportData.h"
#include "server/records/covel/DailyIncome.h"
#include "server/records/covel/UserStoryData.h"
#include "server/records/store/SpecialOfferData.h"
#include "server/records/store/StoreData.h"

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

    // Why the game cannot show this build, or empty when it can: the building's new state and the player
    // block with the gold left after paying for it. Refused by the API client before anything is stored.
    std::string ValidationError() const;
};

}  // namespace Tovu::Covel
