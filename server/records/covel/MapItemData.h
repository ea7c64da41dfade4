#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Covel {

// One covel of the map list.
struct MapItemData {
    std::string id;  // the covel id the player's current covel carries
    bool isCompleted = false;
    std::int32_t income = 0;  // daily income before the multiplier
    std::string version;
    std::string bundleId;  // the covel's asset-pack id
    bool isSuper = false;

    TOVU_JSON_RECORD(MapItemData, (id), (isCompleted), (income), (version), (bundleId), (isSuper))
};

}  // namespace Tovu::Covel
