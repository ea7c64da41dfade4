#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/social/DailyGiftsDayData.h"

namespace Tovu::Social {

// The daily-gift track.
struct DailyGiftsData {
    std::int32_t dayIndex = 0;  // position of the day to collect now
    std::vector<DailyGiftsDayData> days;
    Engine::UtcTime nextCollectDate{};

    TOVU_JSON_RECORD(DailyGiftsData, (dayIndex), (days), (nextCollectDate))

    // The rewards of today's day; null when `dayIndex` is outside the track.
    const Rewards::RewardItemList* CurrentDayRewards() const {
        if (dayIndex < 0 || static_cast<std::size_t>(dayIndex) >= days.size()) {
            return nullptr;
        }
        return &days[static_cast<std::size_t>(dayIndex)].rewards;
    }
};

}  // namespace Tovu::Social
