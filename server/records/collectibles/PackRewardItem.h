#pragma once

#include <string>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Collectibles {

// The reward of type "cardPack": an unopened card pack.
struct PackRewardItem : Rewards::RewardItem {
    std::string packType;  // one of PackType

    TOVU_JSON_RECORD_DERIVED(PackRewardItem, Rewards::RewardItem, (packType))
};

}  // namespace Tovu::Collectibles
