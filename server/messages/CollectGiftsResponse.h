/*
 * Brings back the player block, the gifts state and the granted rewards after gifts are collected.
 * Each part is optional, so test it before reading.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/social/UserGiftsData.h"

namespace Tovu::Social {

// The reply of "/gifts/collect".
struct CollectGiftsResponse {
    std::optional<Services::API::Response::UserDataResponse> userData;
    std::optional<UserGiftsData> userGiftsData;
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;

    TOVU_JSON_RECORD(CollectGiftsResponse, (userData), (userGiftsData), (claimedRewards))
};

}  // namespace Tovu::Social
