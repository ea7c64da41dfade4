#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/covel/MapItemData.h"

namespace Tovu::Covel {

// Every covel of the game in map order (index 0 is the first covel).
struct CovelMapData {
    std::vector<MapItemData> covels;

    TOVU_JSON_RECORD(CovelMapData, (covels))

    // The items' pack ids in map order.
    std::vector<std::string> CovelBundleIds() const {
        std::vector<std::string> ids;
        ids.reserve(covels.size());
        for (const auto& item : covels) {
            ids.push_back(item.bundleId);
        }
        return ids;
    }
};

}  // namespace Tovu::Covel
