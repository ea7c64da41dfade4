#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Covel {

// One entry of the covel report: what another player did to the player's covel.
struct CovelReportData {
    std::string displayName;
    std::string profileImageUrl;
    bool isRead = false;
    bool isRealTime = false;
    std::int64_t stolenAmount = 0;  // gold taken (loots)
    std::string type;               // one of CovelReportType
    Engine::UtcTime reportDate{};

    TOVU_JSON_RECORD(CovelReportData, (displayName), (profileImageUrl), (isRead), (isRealTime),
                     (stolenAmount), (type), (reportDate))
};

}  // namespace Tovu::Covel
