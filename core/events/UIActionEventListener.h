#pragma once

#include "core/events/GameEventArgListener.h"
#include "core/events/UIAction.h"
#include "engine/base/Event.h"

namespace Tovu::Core::GameEvents {

// The scene-bindable event of UIActionEventListener.
using SceneEventUIAction = Engine::Event<const Core::Events::UIAction&>;

// Hands a user-interface action record to Response.
class UIActionEventListener : public Core::Events::GameEventArgListener<Core::Events::UIAction> {
public:
    SceneEventUIAction Response;

    void Invoke(const Core::Events::UIAction& value) override { Response.Raise(value); }
};

}  // namespace Tovu::Core::GameEvents
