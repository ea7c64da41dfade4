/*
 * Carries the outcome of selling a card as three optional blocks: the spin counters, the rewards
 * given and the album, each to be tested before use.
 */
#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"
#include "server/data/SpinData.h"
#include "server/records/collectibles/AlbumData.h"

namespace Tovu::Collectibles {

// The reply of "/collectibles/card/sell".
struct SellCardResponse {
    std::optional<Data::SpinData> spinData;
    std::optional<Rewards::RewardItemList> rewards;
    std::optional<AlbumData> albumData;

    TOVU_JSON_RECORD(SellCardResponse, (spinData), (rewards), (albumData))
};

}  // namespace Tovu::Collectibles
