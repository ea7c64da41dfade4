#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {

// The album's remote configuration "collectibles_config". A member the JSON leaves out keeps its default.
struct CollectiblesConfigData {
    std::vector<std::string> bundleIds = {"set1", "set2", "set3", "set4",
                                          "set5"};  // sets cached after sign-in
    std::string bundlesBasePath = "collectibles";   // folder of the album's asset packs
    bool isEnabled = true;                          // master switch of the album
    std::int32_t visibleAtIndex = 2;                // first covel number at which the album shows (locked)
    std::int32_t unlocksAtIndex = 4;                // first covel number at which the album opens
    std::int32_t visibleSetsAmount = 12;            // set slots in the lobby
    bool isTokenSupported = true;                   // the letter-token word is shown in the lobby

    TOVU_JSON_RECORD(CollectiblesConfigData, (bundleIds), (bundlesBasePath), (isEnabled), (visibleAtIndex),
                     (unlocksAtIndex), (visibleSetsAmount), (isTokenSupported))

    // Each set id joined to bundlesBasePath by a slash.
    std::vector<std::string> FullBundleIds() const {
        std::vector<std::string> ids;
        ids.reserve(bundleIds.size());
        for (const auto& id : bundleIds) {
            ids.push_back(bundlesBasePath + "/" + id);
        }
        return ids;
    }
};

}  // namespace Tovu::Collectibles
