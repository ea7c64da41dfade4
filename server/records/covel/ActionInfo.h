#pragma once

#include <cstdint>
#include <optional>

#include "engine/data/Json.h"
#include "server/records/covel/BuildingSnapshotData.h"

namespace Tovu::Covel {

// Details of the action a story tells; the plain stories carry none.
struct ActionInfo {
    virtual ~ActionInfo() = default;
    TOVU_JSON_RECORD(ActionInfo)
};

// The building an attack hit, before and after.
struct AttackActionInfo : ActionInfo {
    std::optional<BuildingSnapshotData> buildingStateBefore;
    std::optional<BuildingSnapshotData> buildingStateAfter;
    bool isBlocked = false;

    TOVU_JSON_RECORD_DERIVED(AttackActionInfo, ActionInfo, (buildingStateBefore), (buildingStateAfter),
                             (isBlocked))
};

// The gold a loot took.
struct LootActionInfo : ActionInfo {
    std::int64_t amount = 0;

    TOVU_JSON_RECORD_DERIVED(LootActionInfo, ActionInfo, (amount))
};

}  // namespace Tovu::Covel
