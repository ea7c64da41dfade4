#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Collectibles {

// The reward of type "card": one card of the album.
struct CardRewardItem : Rewards::RewardItem {
    std::string id;  // the card
    std::int32_t rarity = 0;

    TOVU_JSON_RECORD_DERIVED(CardRewardItem, Rewards::RewardItem, (id), (rarity))
};

}  // namespace Tovu::Collectibles
