#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/store/SpecialOfferData.h"
#include "server/records/store/StoreData.h"

namespace Tovu::Services::API::Response {

// The reply of "/store/buy". A purchase whose claimedRewards is missing or empty has failed.
struct BuyIAPResponse {
    std::optional<UserDataResponse> userData;
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<Store::StoreData> storeData;
    std::optional<std::vector<Store::SpecialOfferData>> specialOffers;

    TOVU_JSON_RECORD(BuyIAPResponse, (userData), (claimedRewards), (storeData), (specialOffers))
};

}  // namespace Tovu::Services::API::Response
