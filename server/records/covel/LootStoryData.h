#pragma once

#include "engine/data/Json.h"
#include "server/records/covel/ActionInfo.h"
#include "server/records/covel/StoryData.h"

namespace Tovu::Covel {

// A story of a loot raid.
struct LootStoryData : StoryData {
    LootActionInfo actionInfo;

    TOVU_JSON_RECORD_DERIVED(LootStoryData, StoryData, (actionInfo))

    const ActionInfo* GetActionInfo() const override { return &actionInfo; }
};

}  // namespace Tovu::Covel
