#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Challenges {

// The live challenge's configuration.
struct ChallengesConfigData {
    std::string id;
    Engine::UtcTime startDate{};
    Engine::UtcTime endDate{};
    std::string bundleId;  // the challenge's asset pack; empty: no challenge runs
    std::map<std::string, std::int32_t> progressValues;  // mission key -> points
    Rewards::RewardItemList finalRewards;
    std::int32_t challengesCount = 0;  // number of goals
    std::string slotSymbol;            // empty: no symbol on the reels

    TOVU_JSON_RECORD(ChallengesConfigData, (id), (startDate), (endDate), (bundleId), (progressValues),
                     (finalRewards), (challengesCount), (slotSymbol))

    // endDate - now, negative after the end.
    std::chrono::system_clock::duration TimeLeft(Engine::UtcTime now) const { return endDate - now; }
};

}  // namespace Tovu::Challenges
