#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Data {

// Shields held and their maximum (the player block's "shield").
struct ShieldData {
    std::int32_t amount = 0;
    std::int32_t maxAmount = 0;

    TOVU_JSON_RECORD(ShieldData, (amount), (maxAmount))
};

}  // namespace Tovu::Data
