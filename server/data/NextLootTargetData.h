#pragma once

#include <cstdint>

#include "engine/data/Json.h"
#include "server/data/TargetData.h"

namespace Tovu::User {

// The next loot target: a target with the gold at stake.
struct NextLootTargetData : TargetData {
    std::int64_t lootAmount = 0;

    TOVU_JSON_RECORD_DERIVED(NextLootTargetData, TargetData, (lootAmount))

    bool IsValid() const override { return TargetData::IsValid() && lootAmount > 0; }
};

}  // namespace Tovu::User
