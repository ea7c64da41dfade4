#pragma once

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Events {

// The scene-bindable event of GameEventIntListener.
using SceneEventInt = Engine::Event<int>;

// Hands an int argument (exactly an int: not an enum, not a long) to Response.
class GameEventIntListener : public Core::Events::GameEventArgListener<int> {
public:
    SceneEventInt Response;

    void Invoke(int value) override { Response.Raise(value); }
};

}  // namespace Tovu::Core::Events
