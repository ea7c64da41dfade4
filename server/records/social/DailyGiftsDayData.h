#pragma once

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Social {

// One day of the daily-gift track.
struct DailyGiftsDayData {
    Rewards::RewardItemList rewards;

    TOVU_JSON_RECORD(DailyGiftsDayData, (rewards))
};

}  // namespace Tovu::Social
