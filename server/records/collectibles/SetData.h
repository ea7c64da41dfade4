#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"
#include "server/records/collectibles/CardData.h"

namespace Tovu::Collectibles {

// One set of the album.
struct SetData {
    std::string id;  // also the name of its asset pack and text entries
    // Missing and empty differ: a set without a cards array is not complete, one with an empty array is.
    std::optional<std::vector<CardData>> cards;
    Rewards::RewardItemList rewards;    // what completing the set pays
    std::int32_t unlocksAtCovelId = 0;  // covel number (from 1) at which the set opens
    std::string claimToken;             // set while the completion reward waits for a claim

    TOVU_JSON_RECORD(SetData, (id), (cards), (rewards), (unlocksAtCovelId), (claimToken))

    bool IsComplete() const;
    // The cards held (amount above 0) in set order; none without a cards array.
    std::optional<std::vector<CardData>> ActiveCards() const;
    std::int32_t ActiveCardAmount() const;
    std::int32_t TotalCards() const;
    // The first card with the id; null when there is none.
    const CardData* GetCard(const std::string& cardId) const;
    // The active card after / before the one of `cardId`, wrapping around; the card itself when it is the
    // only active one; none when `cardId` is not an active card of the set.
    std::optional<CardData> GetNextActiveCard(const std::string& cardId) const;
    std::optional<CardData> GetPrevActiveCard(const std::string& cardId) const;
};

}  // namespace Tovu::Collectibles
