#pragma once

#include "core/events/ErrorEventArgs.h"
#include "core/events/GameEventArgListener.h"
#include "engine/base/Event.h"

namespace Tovu::Error {

// The scene-bindable event of GameErrorEventListener.
using SceneErrorEventArgs = Engine::Event<const ErrorEventArgs&>;

// Hands the payload of the error channel to Response.
class GameErrorEventListener : public Core::Events::GameEventArgListener<ErrorEventArgs> {
public:
    SceneErrorEventArgs Response;

    void Invoke(const ErrorEventArgs& value) override { Response.Raise(value); }
};

}  // namespace Tovu::Error
