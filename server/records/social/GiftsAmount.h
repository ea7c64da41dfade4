#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Social {

// What one gift of a type gives.
struct GiftsAmount {
    std::int64_t spins = 0;
    std::int64_t gold = 0;

    TOVU_JSON_RECORD(GiftsAmount, (spins), (gold))
};

}  // namespace Tovu::Social
