#pragma once

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/RewardItem.h"
#include "server/records/collectibles/TokenData.h"

namespace Tovu::Collectibles {

// The current letter-token word.
struct TokensData {
    std::vector<TokenData> sequence;     // the letters in order
    std::vector<bool> completedIndices;  // one per letter: collected
    Engine::UtcTime endDate{};           // when the word expires
    Rewards::RewardItemList rewards;     // what completing the word pays

    TOVU_JSON_RECORD(TokensData, (sequence), (completedIndices), (endDate), (rewards))

    // The letters joined without separator.
    std::string ToString() const {
        std::string word;
        for (const auto& token : sequence) {
            word += token.id;
        }
        return word;
    }
};

}  // namespace Tovu::Collectibles
