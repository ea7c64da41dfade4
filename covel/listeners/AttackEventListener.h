#pragma once

#include "core/events/GameEventArgListener.h"
#include "covel/interfaces/AttackData.h"
#include "engine/base/Event.h"

namespace Tovu::Covel {

// The scene-bindable event of AttackEventListener.
using SceneEventAttack = Engine::Event<const AttackData&>;

// Hands the attack channel's data (an AttackData) to Response, for the scene objects that start the attack.
class AttackEventListener : public Core::Events::GameEventArgListener<AttackData> {
public:
    SceneEventAttack Response;

    void Invoke(const AttackData& value) override { Response.Raise(value); }
};

}  // namespace Tovu::Covel
