#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Slot::BetMultiplier {

// One step of the bet button's cycle.
struct BetStep {
    std::int32_t minSpins = 0;       // offered only while the spin balance is above this
    std::int32_t betMultiplier = 0;  // the multiplier of the step

    TOVU_JSON_RECORD(BetStep, (minSpins), (betMultiplier))

    bool operator==(const BetStep&) const = default;
};

}  // namespace Tovu::Slot::BetMultiplier
