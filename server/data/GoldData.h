#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Data {

// The gold balance of the reward and in-game-currency purchase replies.
struct GoldData {
    std::int64_t amount = 0;

    TOVU_JSON_RECORD(GoldData, (amount))
};

}  // namespace Tovu::Data
