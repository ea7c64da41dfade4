#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/social/FriendJoinedData.h"
#include "server/records/social/FriendRewardsStep.h"

namespace Tovu::Social {

// The invite-friend reward ladder.
struct FriendRewardsData {
    std::optional<std::vector<FriendJoinedData>> friendsJoinedData;
    std::vector<FriendRewardsStep> steps;  // in ladder order
    std::int32_t userMaxFriends = 0;       // the upper end of the last step

    TOVU_JSON_RECORD(FriendRewardsData, (friendsJoinedData), (steps), (userMaxFriends))
};

}  // namespace Tovu::Social
