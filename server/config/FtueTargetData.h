#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Ftue {

// One scripted opponent of the tutorial; remote configuration "ftue_targets_data" holds an array of them.
struct FtueTargetData {
    std::string displayName;
    std::string imageUrl;  // picture address
    std::int64_t amount = 0;

    TOVU_JSON_RECORD(FtueTargetData, (displayName), (imageUrl), (amount))

    bool operator==(const FtueTargetData&) const = default;
};

}  // namespace Tovu::Ftue
