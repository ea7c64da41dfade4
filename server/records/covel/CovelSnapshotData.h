#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/covel/BuildingSnapshotData.h"

namespace Tovu::Covel {

// The player's covel as it was when a story happened.
struct CovelSnapshotData {
    std::string id;  // the covel id
    std::vector<BuildingSnapshotData> buildingSnapshots;

    TOVU_JSON_RECORD(CovelSnapshotData, (id), (buildingSnapshots))
};

}  // namespace Tovu::Covel
