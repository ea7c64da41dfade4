#pragma once

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"
#include "server/records/covel/LootActionResponse.h"

namespace Tovu::Covel {

// The scene-bindable event of LootEventListener.
using SceneEventLoot = Engine::Event<const LootActionResponse&>;

// Hands the loot channel's data (the spin's LootActionResponse) to sceneEvent.
class LootEventListener : public Core::Events::GameEventArgListener<LootActionResponse> {
public:
    SceneEventLoot sceneEvent;

    void Invoke(const LootActionResponse& value) override { sceneEvent.Raise(value); }
};

}  // namespace Tovu::Covel
