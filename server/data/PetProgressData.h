#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Data {

// One pet meter (attacker, looter or defender) of the player block.
struct PetProgressData {
    std::int32_t currentProgress = 0;
    std::int32_t maxProgress = 0;
    std::optional<std::int32_t> nextMaxProgress;
    // End of the super mode as date text; kept as text because its readers treat a text that is not a date
    // as "not in the future" rather than failing the reply.
    std::string superEndDate;
    std::int32_t excessProgress = 0;

    TOVU_JSON_RECORD(PetProgressData, (currentProgress), (maxProgress), (nextMaxProgress), (superEndDate),
                     (excessProgress))
};

}  // namespace Tovu::Data
