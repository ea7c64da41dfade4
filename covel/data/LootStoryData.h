#pragma once

#include "covel/data/ActionInfo.h"
#include "covel/data/StoryData.h"
#include "engine/data/Json.h"

namespace Tovu::Covel {

// A story of a loot raid.
struct LootStoryData : StoryData {
    LootActionInfo actionInfo;

    TOVU_JSON_RECORD_DERIVED(LootStoryData, StoryData, (actionInfo))

    const ActionInfo* GetActionInfo() const override { return &actionInfo; }
};

}  // namespace Tovu::Covel
