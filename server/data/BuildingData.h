#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Data {

// One building of a covel.
struct BuildingData {
    std::int64_t upgradeCost = 0;
    std::int32_t maxProgress = 0;
    std::int32_t progress = 0;
    bool isDamaged = false;
    std::string type;  // the building's id within its covel
    std::int64_t fixCost = 0;
    std::string attackerImageUrl;  // picture of the player who damaged it

    TOVU_JSON_RECORD(BuildingData, (upgradeCost), (maxProgress), (progress), (isDamaged), (type), (fixCost),
                     (attackerImageUrl))

    // What the next build costs: the repair while damaged, else the upgrade.
    std::int64_t BuildCost() const { return isDamaged ? fixCost : upgradeCost; }
    // Fully built and not damaged.
    bool IsComplete() const { return progress == maxProgress && !isDamaged; }
};

}  // namespace Tovu::Data
