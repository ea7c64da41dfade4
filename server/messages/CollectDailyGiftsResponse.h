/*
 * Brings back the player block, the gift track and the granted rewards in one reply to a daily
 * gift collection. Each part is optional, so test it before reading.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/social/DailyGiftsData.h"

namespace Tovu::Social {

// The reply of "/dailyGifts/collect".
struct CollectDailyGiftsResponse {
    std::optional<Services::API::Response::UserDataResponse> userData;
    std::optional<DailyGiftsData> dailyGifts;  // the new track
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;

    TOVU_JSON_RECORD(CollectDailyGiftsResponse, (userData), (dailyGifts), (claimedRewards))
};

}  // namespace Tovu::Social
