#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/Json.h"
#include "server/config/BetStep.h"

namespace Tovu::Slot::BetMultiplier {

// The bet steps: remote configuration "bet_steps", with a built-in fallback.
struct BetMultiplierConfigData {
    std::int32_t superBetMultiplier = 0;  // multipliers at or above this are super bets
    std::vector<BetStep> betSteps;        // in cycling order; the first is the base step

    TOVU_JSON_RECORD(BetMultiplierConfigData, (superBetMultiplier), (betSteps))

    // The multiplier of the last step; 0 without steps.
    std::int32_t MaxBetMultiplier() const { return betSteps.empty() ? 0 : betSteps.back().betMultiplier; }
};

}  // namespace Tovu::Slot::BetMultiplier
