#pragma once

#include <optional>

#include "engine/scene/Behaviour.h"
#include "server/data/RewardItem.h"

namespace Tovu::UI {

// The rewards part of a popup (the generic bonus popup). Without a list the object is deactivated. With one,
// the reward row on the same object (a GenericRewardsView, when there is one) shows it; the object's active
// state is left as it is.
class RewardsView : public Engine::Behaviour {
public:
    void SetRewards(const std::optional<Rewards::RewardItemList>& rewardItems);
};

}  // namespace Tovu::UI
