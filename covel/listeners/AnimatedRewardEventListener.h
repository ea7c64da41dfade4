#pragma once

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"
#include "server/data/ClaimedReward.h"

namespace Tovu::Covel {

// The scene-bindable event of AnimatedRewardEventListener.
using SceneEventAnimatedReward = Engine::Event<const Rewards::ClaimedReward&>;

// Hands one reward to animate (a ClaimedReward) to sceneEvent.
class AnimatedRewardEventListener : public Core::Events::GameEventArgListener<Rewards::ClaimedReward> {
public:
    SceneEventAnimatedReward sceneEvent;

    void Invoke(const Rewards::ClaimedReward& value) override { sceneEvent.Raise(value); }
};

}  // namespace Tovu::Covel
