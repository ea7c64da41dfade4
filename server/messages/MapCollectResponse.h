/*
 * Brings back the income just granted, the daily income state that follows and the player block.
 * Each part is optional, so test it before reading.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/covel/DailyIncome.h"

namespace Tovu::Services::API::Response {

// The reply of "/claim/dailyIncome".
struct MapCollectResponse {
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<Covel::DailyIncome> dailyIncome;  // the next period
    std::optional<UserDataResponse> userData;

    TOVU_JSON_RECORD(MapCollectResponse, (claimedRewards), (dailyIncome), (userData))
};

}  // namespace Tovu::Services::API::Response
