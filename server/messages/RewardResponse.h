#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Slot::Response {

// Reward counters of a spin; no reply carries it.
struct RewardResponse {
    std::int32_t multiplier = 0;
    std::int32_t gold = 0;
    std::int32_t spin = 0;
    std::int32_t shield = 0;

    TOVU_JSON_RECORD(RewardResponse, (multiplier), (gold), (spin), (shield))
};

}  // namespace Tovu::Slot::Response
