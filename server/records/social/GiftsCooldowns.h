#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Social {

// Seconds between two gifts of a type to the same friend.
struct GiftsCooldowns {
    std::int32_t spins = 0;
    std::int32_t gold = 0;

    TOVU_JSON_RECORD(GiftsCooldowns, (spins), (gold))
};

}  // namespace Tovu::Social
