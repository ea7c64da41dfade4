#pragma once

#include <cstdint>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Collectibles {

// What selling one duplicate card of a rarity pays.
struct CardSellRewards {
    std::int32_t rarity = 0;
    Rewards::RewardItemList rewards;

    TOVU_JSON_RECORD(CardSellRewards, (rarity), (rewards))
};

}  // namespace Tovu::Collectibles
