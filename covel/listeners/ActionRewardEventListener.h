#pragma once

#include <vector>

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"
#include "server/data/ClaimedReward.h"

namespace Tovu::Covel {

// The scene-bindable event of ActionRewardEventListener.
using SceneEventReward = Engine::Event<const std::vector<Rewards::ClaimedReward>&>;

// Hands the rewards an attack or a loot brought back (a list of ClaimedReward) to sceneEvent.
class ActionRewardEventListener
    : public Core::Events::GameEventArgListener<std::vector<Rewards::ClaimedReward>> {
public:
    SceneEventReward sceneEvent;

    void Invoke(const std::vector<Rewards::ClaimedReward>& value) override { sceneEvent.Raise(value); }
};

}  // namespace Tovu::Covel
