#pragma once

#include <exception>

#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Core::Events {

// The scene-bindable event of GameEventExceptionListener.
using SceneEventException = Engine::Event<const std::exception_ptr&>;

// Hands a failure (a non-null std::exception_ptr) to Response.
class GameEventExceptionListener : public Core::Events::GameEventArgListener<std::exception_ptr> {
public:
    SceneEventException Response;

    void Invoke(const std::exception_ptr& value) override { Response.Raise(value); }
};

}  // namespace Tovu::Core::Events
