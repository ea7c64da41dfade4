#pragma once

#include <optional>
#include <vector>

#include "collectibles/data/AlbumData.h"
#include "collectibles/data/PackData.h"
#include "collectibles/data/TokensData.h"
#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/RewardItem.h"

namespace Tovu::Collectibles {

// The reply of "/collectibles/pack/unpack".
struct PackUnpackResponse {
    std::optional<Rewards::RewardItemList> rewards;  // the cards and letter tokens the pack gave
    std::optional<PacksData> packsData;
    std::optional<AlbumData> albumData;
    std::optional<TokensData> tokensData;
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;

    TOVU_JSON_RECORD(PackUnpackResponse, (rewards), (packsData), (albumData), (tokensData),
                     (claimableRewards))
};

}  // namespace Tovu::Collectibles
