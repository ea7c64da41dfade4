#pragma once

#include "engine/base/Object.h"
#include "server/data/RewardItem.h"

namespace Tovu::UI {

// Rewards to show while trying out reward rows and multi-pack views (their test operations).
class DebugRewardsData : public Engine::Object {
public:
    Rewards::RewardItemList list;
};

}  // namespace Tovu::UI
