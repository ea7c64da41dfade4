#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/records/social/ChallengeData.h"

namespace Tovu::Challenges {

// The player's state in the live challenge.
struct ChallengesStateData {
    std::optional<ChallengeData> activeChallenge;  // the goal in progress
    std::int32_t activeChallengeIndex = 0;
    std::int32_t progressValue = 0;  // points of the last action not yet shown
    bool isComplete = false;
    std::string claimToken;  // a pending claim of the challenge

    TOVU_JSON_RECORD(ChallengesStateData, (activeChallenge), (activeChallengeIndex), (progressValue),
                     (isComplete), (claimToken))
};

}  // namespace Tovu::Challenges
