#pragma once

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "slot/anticipation/ReelsAnticipationConfig.h"

namespace Tovu::Slot::Anticipation {

// The stop settings of one spin: one ReelsAnticipationConfig per reel, left to right. Each entry is either
// the resource path of a ReelsAnticipationConfig asset or one written in place:
//
//   resources/Anticipation/Slow.json: {"$type": "SlotAnticipationData", "reelsAnticiptionConfigs":
//       ["Anticipation/Reels/FirstReel", "Anticipation/Reels/SecondReel", {"data": {...}}]}
class SlotAnticipationData : public Engine::Object {
public:
    static constexpr const char* kTypeName = "SlotAnticipationData";
    // The reels of the slot machine; the reels read entry i for reel i.
    static constexpr std::size_t kReelCount = 3;

    // Spelled as the assets spell it.
    std::vector<std::shared_ptr<ReelsAnticipationConfig>> reelsAnticiptionConfigs;

    // At least one entry per reel, and none of those missing.
    bool CoversEveryReel() const {
        if (reelsAnticiptionConfigs.size() < kReelCount) {
            return false;
        }
        for (std::size_t i = 0; i < kReelCount; ++i) {
            if (!reelsAnticiptionConfigs[i]) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace Tovu::Slot::Anticipation
