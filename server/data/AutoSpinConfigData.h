/*
 * Holds one 32-bit number that is read and written as JSON and stays 0 until something fills it.
 */
#pragma once

#include <cstdint>

#include "engine/data/Json.h"

namespace Tovu::Data {

// The remote-configuration object "auto_spin_config".
struct AutoSpinConfigData {
    std::int32_t unlockedAtCovel = 0;

    TOVU_JSON_RECORD(AutoSpinConfigData, (unlockedAtCovel))

    std::int32_t UnlockedAtCovel() const { return unlockedAtCovel; }
};

}  // namespace Tovu::Data
