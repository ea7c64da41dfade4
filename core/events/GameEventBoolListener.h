#pragma once

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Events {

// The scene-bindable event of GameEventBoolListener.
using SceneEventBool = Engine::Event<bool>;

// Hands a flag argument to Response.
class GameEventBoolListener : public Core::Events::GameEventArgListener<bool> {
public:
    SceneEventBool Response;

    void Invoke(bool value) override { Response.Raise(value); }
};

}  // namespace Tovu::Core::Events
