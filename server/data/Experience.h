/*
 * Carries one experience amount as JSON, 0 until it is filled.
 */
#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Data {

struct Experience {
    std::int32_t amount = 0;

    TOVU_JSON_RECORD(Experience, (amount))
};

}  // namespace Tovu::Data
