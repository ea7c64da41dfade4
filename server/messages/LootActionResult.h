#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Services::API::Response {

// The outcome of one loot-wheel spin.
struct LootActionResult {
    bool isPerfectLoot = false;
    std::int32_t lootResultIndex = 0;  // the wheel segment that won
    std::int32_t numberOfSpins = 0;
    std::int64_t lootAmount = 0;
    std::int64_t totalLootAmount = 0;
    bool isBlocked = false;

    TOVU_JSON_RECORD(LootActionResult, (isPerfectLoot), (lootResultIndex), (numberOfSpins), (lootAmount),
                     (totalLootAmount), (isBlocked))
};

}  // namespace Tovu::Services::API::Response
