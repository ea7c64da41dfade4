#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/records/collectibles/CardSellRewards.h"
#include "server/records/collectibles/SetData.h"

namespace Tovu::Collectibles {

// The whole card album.
struct AlbumData {
    // In the server's order, the order of the lobby's set slots; missing means there is no album.
    std::optional<std::vector<SetData>> sets;
    std::vector<CardSellRewards> cardSellRewards;  // one entry per rarity, rarity 1 first

    TOVU_JSON_RECORD(AlbumData, (sets), (cardSellRewards))
};

}  // namespace Tovu::Collectibles
