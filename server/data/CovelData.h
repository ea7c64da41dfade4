#pragma once

#include <vector>

#include "engine/data/Json.h"
#include "server/data/BaseCovelData.h"
#include "server/data/BuildingData.h"

namespace Tovu::User {

// A covel with the state of its buildings: the player's current covel, a target's covel.
struct CovelData : BaseCovelData {
    std::vector<Data::BuildingData> buildingsState;

    TOVU_JSON_RECORD_DERIVED(CovelData, BaseCovelData, (buildingsState))

    bool IsValid() const override { return BaseCovelData::IsValid() && !buildingsState.empty(); }
    // The summed progress over the summed maximum progress of the buildings; 0 when the maximum is 0.
    float CompletionRatio() const;
    double CovelProgressPercentage() const { return static_cast<double>(CompletionRatio()) * 100.0; }
};

}  // namespace Tovu::User
