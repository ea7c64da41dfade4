#pragma once

#include "engine/data/Json.h"

namespace Tovu::Social {

// The body of "/dailyGifts/collect", written as {}.
struct CollectDailyGiftsRequest {
    TOVU_JSON_RECORD(CollectDailyGiftsRequest)
};

}  // namespace Tovu::Social
