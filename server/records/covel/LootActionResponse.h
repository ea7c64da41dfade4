#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ActionResponse.h"
#include "server/records/covel/ICovelBundleIds.h"

namespace Tovu::Covel {

// The action of a "loot" or "superLoot" spin result; the loot screen's data.
struct LootActionResponse : Services::API::Response::ActionResponse {
    std::int64_t lootAmount = 0;     // the target's gold at stake
    std::vector<float> wheel;        // one fraction per wheel segment, in segment order
    std::int32_t numberOfSpins = 0;  // the spins of a super loot
    std::int64_t lootSum = 0;

    // The loot screen's data for the transition into it: the target's covel pack and the target itself.
    std::string CovelBundleId() const { return TargetCovelBundleId(target); }
    const std::optional<Services::API::Response::Target>& Target() const { return target; }

    TOVU_JSON_RECORD_DERIVED(LootActionResponse, Services::API::Response::ActionResponse, (lootAmount),
                             (wheel), (numberOfSpins), (lootSum))
};

}  // namespace Tovu::Covel
