#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Rewards {

// A reward the server grants or offers. Replies hold rewards through the base class; the reader picks the
// concrete class (the card, letter-token and card-pack rewards add members) by the "type" text.
struct RewardItem {
    virtual ~RewardItem() = default;

    std::string type;               // one of RewardTypes
    std::int64_t baseQuantity = 0;  // the amount before the bet multiplier
    std::int64_t quantity = 0;      // the amount granted
    std::int32_t multiplier = 0;    // the bet multiplier that was applied

    TOVU_JSON_RECORD(RewardItem, (type), (baseQuantity), (quantity), (multiplier))
};

// Reward arrays of the replies; a reward of an unknown type is left out when read, never kept as null.
using RewardItemList = std::vector<std::shared_ptr<RewardItem>>;

}  // namespace Tovu::Rewards
