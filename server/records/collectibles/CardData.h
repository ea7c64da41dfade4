#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// One card of an album set.
struct CardData {
    std::string id;  // unique over the album
    std::int32_t rarity = 0;
    std::int32_t amount = 0;  // copies held; 0 is not collected
    std::int32_t unlocksAtCovelId = 0;

    TOVU_JSON_RECORD(CardData, (id), (rarity), (amount), (unlocksAtCovelId))

    bool HasDuplicates() const { return amount > 1; }
};

}  // namespace Tovu::Collectibles
