/*
 * Carries the outcome of collecting a referral reward in three optional blocks, whose types are
 * all listed in ReplyBlocks.h, so their reading is shared with other replies.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"
#include "server/messages/UserDataResponse.h"
#include "server/records/social/FriendRewardsData.h"

namespace Tovu::Social {

// The reply of "/referrer/referent/collect".
struct ReferentCollectResponse {
    std::optional<std::vector<Rewards::ClaimedReward>> claimedRewards;
    std::optional<Services::API::Response::UserDataResponse> userData;
    std::optional<FriendRewardsData> friendRewards;

    TOVU_JSON_RECORD(ReferentCollectResponse, (claimedRewards), (userData), (friendRewards))
};

}  // namespace Tovu::Social
