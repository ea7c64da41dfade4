#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Rewards {

// A reward already granted, with the claim source it came from. Replies never hold an entry without a
// reward: the reader leaves out entries whose reward is missing or of an unknown type.
struct ClaimedReward {
    std::shared_ptr<RewardItem> reward;
    std::string source;  // one of ClaimSource

    TOVU_JSON_RECORD(ClaimedReward, (reward), (source))

    // Two rewards: `goldAmount` of "gold", then `spinsAmount` of "spins".
    static std::vector<ClaimedReward> CreateMockRewards(std::int64_t goldAmount, std::int64_t spinsAmount);
    // A reward of the type with base quantity and quantity `amount`, multiplier 1 and no source.
    static ClaimedReward CreateMockReward(const std::string& rewardType, std::int64_t amount);
};

}  // namespace Tovu::Rewards
