#pragma once

#include <cstdint>
#include <string>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"

namespace Tovu::Collectibles {

// The reward of type "token": one letter of the token word.
struct TokenRewardItem : Rewards::RewardItem {
    std::string tokenId;          // the letter
    bool isNew = false;           // the letter was not collected before
    std::int32_t tokenIndex = 0;  // the letter's position in the word

    TOVU_JSON_RECORD_DERIVED(TokenRewardItem, Rewards::RewardItem, (tokenId), (isNew), (tokenIndex))
};

}  // namespace Tovu::Collectibles
