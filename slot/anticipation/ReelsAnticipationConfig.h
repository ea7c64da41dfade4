#pragma once

#include "engine/base/Object.h"
#include "slot/anticipation/ReelAnticipationData.h"

namespace Tovu::Slot {

// The stop settings of one reel, as a data asset so that several anticipation assets can share them.
//
//   resources/Anticipation/Reels/FirstReel.json: {"$type": "ReelsAnticipationConfig",
//                                                  "data": {"elasticity": 0.3, "easeType": "OutBack"}}
class ReelsAnticipationConfig : public Engine::Object {
public:
    static constexpr const char* kTypeName = "ReelsAnticipationConfig";

    ReelAnticipationData data;
};

}  // namespace Tovu::Slot
