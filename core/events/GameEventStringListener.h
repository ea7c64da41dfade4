#pragma once

#include <string>

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Events {

// The scene-bindable event of GameEventStringListener.
using SceneEventString = Engine::Event<const std::string&>;

// Hands a text argument (a std::string) to Response.
class GameEventStringListener : public Core::Events::GameEventArgListener<std::string> {
public:
    SceneEventString Response;

    void Invoke(const std::string& value) override { Response.Raise(value); }
};

}  // namespace Tovu::Core::Events
