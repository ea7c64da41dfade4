#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Rewards {

// The body of "/rewards/claim": the token of one claimable entry.
struct ClaimRewardsRequest {
    std::string claimToken;

    ClaimRewardsRequest() = default;
    explicit ClaimRewardsRequest(std::string token) : claimToken(std::move(token)) {}

    TOVU_JSON_RECORD(ClaimRewardsRequest, (claimToken))
};

}  // namespace Tovu::Rewards
