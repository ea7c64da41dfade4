/*
 * Carries the outcome of one reward claim together with the blocks of player state that come back
 * with it. Each block is optional, so test it before reading; an absent list is not the same as a
 * list that is present but empty.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/collectibles/PackData.h"
#include "server/records/collectibles/TokensData.h"
#include "server/records/social/ChallengesStateData.h"

namespace Tovu::Rewards {

// The reply of "/rewards/claim".
struct ClaimRewardsResponse {
    std::optional<Services::API::Response::UserDataResponse> userData;
    std::optional<std::vector<ClaimedReward>> claimedRewards;       // what the claim granted
    std::optional<std::vector<ClaimableRewards>> claimableRewards;  // everything still waiting
    std::optional<Collectibles::PacksData> packsData;
    std::optional<Collectibles::TokensData> tokensData;
    std::optional<Challenges::ChallengesStateData> challengesStateData;

    // The macro sees only the members named here, so a new field must be added to this list too.
    TOVU_JSON_RECORD(ClaimRewardsResponse, (userData), (claimedRewards), (claimableRewards), (packsData),
                     (tokensData), (challengesStateData))
};

}  // namespace Tovu::Rewards
