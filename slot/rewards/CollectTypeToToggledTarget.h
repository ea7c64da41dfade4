#pragma once

#include <string>

#include "core/ui/UIAnimatedItem.h"
#include "engine/base/Ref.h"

namespace Tovu::Rewards {

// The top-bar item that shows the counter of a reward type ("gold", "spins", "shield", "cardPack").
struct CollectTypeToToggledTarget {
    std::string rewardType;
    Engine::Ref<UI::UIAnimatedItem> target;
};

}  // namespace Tovu::Rewards
