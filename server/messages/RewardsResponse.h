#pragma once

#include <optional>

#include "engine/data/Json.h"
#include "server/data/Experience.h"
#include "server/data/GoldData.h"
#include "server/data/RewardItem.h"
#include "server/data/SpinData.h"

namespace Tovu::Rewards::Api {

// A reply that grants rewards and carries the counters after them; the base of the campaign-bonus reply.
struct RewardsResponse {
    std::optional<Data::SpinData> spinData;
    std::optional<Data::GoldData> goldData;
    std::optional<Data::Experience> experience;
    std::optional<RewardItemList> rewards;

    TOVU_JSON_RECORD(RewardsResponse, (spinData), (goldData), (experience), (rewards))
};

}  // namespace Tovu::Rewards::Api
