#pragma once

#include <cstdint>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Challenges {

// One goal of a challenge.
struct ChallengeData {
    std::int32_t currentProgress = 0;
    std::int32_t targetProgress = 0;
    Rewards::RewardItemList rewards;

    TOVU_JSON_RECORD(ChallengeData, (currentProgress), (targetProgress), (rewards))

    // currentProgress / targetProgress in single precision; 0 for a goal without a target, where the
    // division would give infinity or NaN to the progress bars.
    float NormalizedProgress() const {
        if (targetProgress == 0) {
            return 0.0f;
        }
        return static_cast<float>(currentProgress) / static_cast<float>(targetProgress);
    }
};

}  // namespace Tovu::Challenges
