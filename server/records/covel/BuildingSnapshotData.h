#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

// A building as it was when a story happened.
struct BuildingSnapshotData {
    std::string type;
    std::int32_t progress = 0;
    bool isDamaged = false;
    std::string attackerUrl;  // picture of the player who damaged it

    TOVU_JSON_RECORD(BuildingSnapshotData, (type), (progress), (isDamaged), (attackerUrl))

    // A building record with this progress, type and damage; its other members keep their defaults.
    Data::BuildingData GetAsBuildingData() const {
        Data::BuildingData building;
        building.progress = progress;
        building.type = type;
        building.isDamaged = isDamaged;
        building.attackerImageUrl = attackerUrl;
        return building;
    }
};

}  // namespace Tovu::Covel
