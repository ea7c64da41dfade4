#pragma once

#include <string>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Rewards {

// Rewards waiting for a claim: sending `claimToken` back to the server grants them.
struct ClaimableRewards {
    std::string claimToken;
    RewardItemList rewards;
    std::string source;  // one of ClaimSource

    TOVU_JSON_RECORD(ClaimableRewards, (claimToken), (rewards), (source))
};

}  // namespace Tovu::Rewards
