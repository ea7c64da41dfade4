#pragma once

#include "engine/data/Json.h"
#include "server/records/covel/ActionInfo.h"
#include "server/records/covel/StoryData.h"

namespace Tovu::Covel {

// A story of an attack, blocked or not.
struct AttackStoryData : StoryData {
    AttackActionInfo actionInfo;

    TOVU_JSON_RECORD_DERIVED(AttackStoryData, StoryData, (actionInfo))

    const ActionInfo* GetActionInfo() const override { return &actionInfo; }
};

}  // namespace Tovu::Covel
