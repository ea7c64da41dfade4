#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/data/GoldData.h"
#include "server/data/RewardItem.h"
#include "server/records/collectibles/PackData.h"

namespace Tovu::Services::API::Response {

// The reply of "/product/buy".
struct BuyIGCResponse {
    std::optional<Rewards::RewardItemList> rewards;
    std::optional<Data::GoldData> goldData;  // the gold balance after paying
    std::optional<Collectibles::PacksData> packsData;

    TOVU_JSON_RECORD(BuyIGCResponse, (rewards), (goldData), (packsData))
};

}  // namespace Tovu::Services::API::Response
