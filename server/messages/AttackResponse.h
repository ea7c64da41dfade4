/*
 * Carries the outcome of one attack, filled by the JSON reader from a reply. Blocks are optional
 * so that an absent one differs from an empty one; isBlocked and blockType are plain and read as
 * false and "" when missing.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/BuildingData.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/data/TargetData.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/social/ChallengesStateData.h"

namespace Tovu::Services::API::Response {

// The reply of "/attack".
struct AttackResponse {
    std::optional<Data::BuildingData> newBuildingState;  // the attacked building after the attack
    bool isBlocked = false;
    std::string blockType;  // "shield" or "superDefense"
    // Parse erases entries without a reward, so this list can be present yet empty.
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<UserDataResponse> userData;
    std::optional<User::TargetData> nextAttackTarget;
    std::optional<Challenges::ChallengesStateData> challengesStateData;
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;

    TOVU_JSON_RECORD(AttackResponse, (newBuildingState), (isBlocked), (blockType), (claimedRewards),
                     (userData), (nextAttackTarget), (challengesStateData), (claimableRewards))
};

}  // namespace Tovu::Services::API::Response
