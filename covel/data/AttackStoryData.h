#pragma once

#include "covel/data/ActionInfo.h"
#include "covel/data/StoryData.h"
#include "engine/data/Json.h"

namespace Tovu::Covel {

// A story of an attack, blocked or not.
struct AttackStoryData : StoryData {
    AttackActionInfo actionInfo;

    TOVU_JSON_RECORD_DERIVED(AttackStoryData, StoryData, (actionInfo))

    const ActionInfo* GetActionInfo() const override { return &actionInfo; }
};

}  // namespace Tovu::Covel
