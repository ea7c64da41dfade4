#pragma once

#include "engine/data/Json.h"

namespace Tovu::Covel {

// Remote configuration "covel_story": whether the covel stories replace the covel report list.
struct CovelStoryConfigData {
    static constexpr const char* ConfigKey = "covel_story";

    bool enabled = false;

    TOVU_JSON_RECORD(CovelStoryConfigData, (enabled))
};

}  // namespace Tovu::Covel
