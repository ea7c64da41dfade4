/*
 * Carries the outcome of opening a pack as five independent optional blocks, so code that uses the
 * reply must test each one before reading it.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimableRewards.h"
#include "server/data/RewardItem.h"
#include "server/records/collectibles/AlbumData.h"
#include "server/records/collectibles/PackData.h"
#include "server/records/collectibles/TokensData.h"

namespace Tovu::Collectibles {

// The reply of "/collectibles/pack/unpack".
struct PackUnpackResponse {
    std::optional<Rewards::RewardItemList> rewards;  // the cards and letter tokens the pack gave
    std::optional<PacksData> packsData;
    std::optional<AlbumData> albumData;
    std::optional<TokensData> tokensData;
    // Unlike `rewards`, each element here is a group of its own, with a claim token, a source and
    // a reward list.
    std::optional<std::vector<Rewards::ClaimableRewards>> claimableRewards;

    TOVU_JSON_RECORD(PackUnpackResponse, (rewards), (packsData), (albumData), (tokensData),
                     (claimableRewards))
};

}  // namespace Tovu::Collectibles
