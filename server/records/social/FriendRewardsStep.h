#pragma once

#include <cstdint>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Social {

// One step of the invite-friend reward ladder.
struct FriendRewardsStep {
    std::int32_t minFriendsThreshold = 0;
    Rewards::RewardItemList rewards;

    TOVU_JSON_RECORD(FriendRewardsStep, (minFriendsThreshold), (rewards))
};

}  // namespace Tovu::Social
