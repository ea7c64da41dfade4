#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Social {

// A friend who joined through the player's invite and whose reward waits.
struct FriendJoinedData {
    std::int32_t stepIndex = 0;  // the ladder step the join counts for
    std::string friendUid;
    Rewards::RewardItemList rewards;

    TOVU_JSON_RECORD(FriendJoinedData, (stepIndex), (friendUid), (rewards))
};

}  // namespace Tovu::Social
