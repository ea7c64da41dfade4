/*
 * Joins the wheel's outcome with the rewards it granted and the state that follows it, including
 * the next target to loot. Each block is optional, so test it before reading.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/data/NextLootTargetData.h"
#include "server/messages/LootActionResult.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/social/ChallengesStateData.h"

namespace Tovu::Services::API::Response {

// The reply of "/loot".
struct LootResponse {
    std::optional<LootActionResult> lootResultData;
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<UserDataResponse> userData;
    std::optional<User::NextLootTargetData> nextLootTarget;
    std::optional<Challenges::ChallengesStateData> challengesStateData;
    // Separate from claimedRewards: these entries still wait to be claimed, while those were
    // already granted.
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;

    TOVU_JSON_RECORD(LootResponse, (lootResultData), (claimedRewards), (userData), (nextLootTarget),
                     (challengesStateData), (claimableRewards))
};

}  // namespace Tovu::Services::API::Response
